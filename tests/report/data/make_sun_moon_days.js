// SPDX-License-Identifier: GPL-2.0-or-later
// Every sunrise, sunset, moonrise and moonset of two years at four places,
// computed by astronomy-engine 2.1.19 (npm), an independent implementation
// (VSOP87 and a full lunar theory, topocentric positions, 34' of refraction,
// the upper limb, Delta T applied).
//
//   npm install astronomy-engine@2.1.19
//   node make_sun_moon_days.js 2026 2030 > sun_moon_days.tsv
//
// One line per place and UT date that has an event: the place's code, the
// date, then sunrise, sunset, moonrise and moonset as seconds after 00:00
// UT of that date ("-" when the event does not happen on the UT date; two
// instants joined by "," when it happens twice, as a moonrise may 23 h 58
// min after the one before).  The years are the local
// years of Eastern time: from 00:00 EST on 1 January to 00:00 EST on the
// next 1 January, with a day's margin either side.
const A = require('astronomy-engine');
const places = [
  ['SH', 40 + 28 / 60, -(74 + 1 / 60)],   // Sandy Hook, tide station
  ['BI', 39 + 46 / 60, -(74 + 7 / 60)],   // Barnegat Inlet, tide station
  ['CM', 38 + 56 / 60, -(74 + 54 / 60)],  // Cape May, town
  ['MO', 41 + 18 / 60, -(74 + 48 / 60)],  // Montague, town
];
const years = process.argv.slice(2).map(Number);
const DAY_MS = 86400000;
console.log('place\tdate\tsunrise\tsunset\tmoonrise\tmoonset');
for (const [code, latitude, longitude] of places) {
  const observer = new A.Observer(latitude, longitude, 0);
  for (const year of years) {
    const from = Date.UTC(year, 0, 1, 5) - DAY_MS;
    const to = Date.UTC(year + 1, 0, 1, 5) + DAY_MS;
    const days = new Map();  // UT midnight (ms) -> four fields
    const columns = [[A.Body.Sun, +1], [A.Body.Sun, -1], [A.Body.Moon, +1], [A.Body.Moon, -1]];
    columns.forEach(([body, direction], column) => {
      let t = new A.AstroTime(new Date(from));
      for (;;) {
        const found = A.SearchRiseSet(body, observer, direction, t, 2);
        if (!found || found.date.getTime() >= to) break;
        const ms = found.date.getTime();
        const midnight = Math.floor(ms / DAY_MS) * DAY_MS;
        if (!days.has(midnight)) days.set(midnight, ['-', '-', '-', '-']);
        const fields = days.get(midnight);
        const seconds = String(Math.round((ms - midnight) / 1000));
        fields[column] = fields[column] === '-' ? seconds : `${fields[column]},${seconds}`;
        t = found.AddDays(0.5);
      }
    });
    for (const midnight of [...days.keys()].sort((a, b) => a - b)) {
      const date = new Date(midnight).toISOString().slice(0, 10);
      console.log([code, date, ...days.get(midnight)].join('\t'));
    }
  }
}
