// SPDX-License-Identifier: GPL-2.0-or-later
// Sun and moon rise and set at Sandy Hook (40°28' N, 74°01' W) for every day
// of a year, in Eastern standard time (no daylight-saving time), computed by
// astronomy-engine 2.1.19 (npm), an independent implementation (VSOP87 and
// a full lunar theory, topocentric, refraction 34').
//
//   npm install astronomy-engine@2.1.19
//   node make_far_year_times.js 2026 > far_year_times_2026.tsv
//
// Columns: date, sunrise, sunset, moonrise, moonset as hours after local
// midnight (4 decimals), "NA" where the event does not happen that day.
const A = require('astronomy-engine');
const year = Number(process.argv[2]);
const zone = 5;
const observer = new A.Observer(40 + 28 / 60, -(74 + 1 / 60), 0);
console.log('date\tsunrise\tsunset\tmoonrise\tmoonset');
for (let day = 0; ; ++day) {
  const midnight = new Date(Date.UTC(year, 0, 1 + day, zone));
  const local = new Date(midnight.getTime() - zone * 3600000);
  if (local.getUTCFullYear() !== year) break;
  const start = new A.AstroTime(midnight);
  const events = [A.Body.Sun, A.Body.Moon].flatMap((body) => [+1, -1].map((direction) => {
    const t = A.SearchRiseSet(body, observer, direction, start, 1);
    const hours = t ? (t.date.getTime() - midnight.getTime()) / 3600000 : 99;
    return hours < 24 ? hours.toFixed(4) : 'NA';
  }));
  const date = `${year}-${String(local.getUTCMonth() + 1).padStart(2, '0')}-${String(local.getUTCDate()).padStart(2, '0')}`;
  console.log([date, ...events].join('\t'));
}
