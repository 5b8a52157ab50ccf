// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's transits at Barnegat Light (39°46' N, 74°06' W) and its
// principal phases for one year, computed by astronomy-engine 2.1.19 (npm),
// an independent implementation (a full lunar theory, apparent positions).
//
//   npm install astronomy-engine@2.1.19
//   node make_lunar_events.js 2026 > lunar_events_2026.tsv
//
// Columns: the event ("upper", "lower" transit; "new", "first", "full",
// "last" quarter) and its instant as seconds since 1970-01-01 00:00 UT.
const A = require('astronomy-engine');
const year = Number(process.argv[2]);
const observer = new A.Observer(39 + 46 / 60, -(74 + 6 / 60), 0);
const start = new A.AstroTime(new Date(Date.UTC(year, 0, 1)));
const end = new Date(Date.UTC(year + 1, 0, 1)).getTime();
const seconds = (t) => Math.round(t.date.getTime() / 1000);
console.log('event\tunix_seconds');
for (const [name, angle] of [['upper', 0], ['lower', 12]]) {
  let t = start;
  for (;;) {
    const found = A.SearchHourAngle(A.Body.Moon, observer, angle, t);
    if (found.time.date.getTime() >= end) break;
    console.log(`${name}\t${seconds(found.time)}`);
    t = found.time.AddDays(0.5);
  }
}
const quarters = ['new', 'first', 'full', 'last'];
for (let q = A.SearchMoonQuarter(start); q.time.date.getTime() < end; q = A.NextMoonQuarter(q)) {
  console.log(`${quarters[q.quarter]}\t${seconds(q.time)}`);
}
