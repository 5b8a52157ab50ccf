// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon's principal phases (new, first quarter, full, last quarter) in
// every twentieth year from 1900 to 2100, computed by astronomy-engine
// 2.1.19 (npm): apparent geocentric longitudes of date, Delta T applied.
//
//   npm install astronomy-engine@2.1.19
//   node make_moon_phases.js > moon_phases_1900_2100.tsv
//
// Columns: the phase and its instant as seconds since 1970-01-01 00:00 UT.
const A = require('astronomy-engine');
const quarters = ['new', 'first', 'full', 'last'];
console.log('phase\tunix_seconds');
for (let year = 1900; year <= 2100; year += 20) {
  const end = Date.UTC(year + 1, 0, 1);
  for (let q = A.SearchMoonQuarter(new Date(Date.UTC(year, 0, 1))); q.time.date.getTime() < end; q = A.NextMoonQuarter(q)) {
    console.log(`${quarters[q.quarter]}\t${Math.round(q.time.date.getTime() / 1000)}`);
  }
}
