// SPDX-License-Identifier: GPL-2.0-or-later
// The illuminated fraction of the Moon's disc at 12:00 Eastern time (EST,
// EDT while daylight-saving time is in force) on every day of a year,
// computed by astronomy-engine 2.1.19 (npm): geocentric, from the Sun's and
// the Moon's apparent positions.
//
//   npm install astronomy-engine@2.1.19
//   TZ=America/New_York node make_moon_illumination.js 2026 > moon_illumination_2026.tsv
//
// Columns: the local date, the instant as seconds since 1970-01-01 00:00 UT,
// the illuminated fraction (0 to 1).
const A = require('astronomy-engine');
const year = Number(process.argv[2]);
console.log('date\tunix_seconds\tfraction');
for (let day = 1; ; ++day) {
  const noon = new Date(year, 0, day, 12);
  if (noon.getFullYear() !== year) break;
  const date = `${year}-${String(noon.getMonth() + 1).padStart(2, '0')}-${String(noon.getDate()).padStart(2, '0')}`;
  const fraction = A.Illumination(A.Body.Moon, noon).phase_fraction;
  console.log(`${date}\t${noon.getTime() / 1000}\t${fraction.toFixed(4)}`);
}
