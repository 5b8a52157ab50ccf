// SPDX-License-Identifier: GPL-2.0-or-later
// The peers' side of bench/compare_peers.sh: the same work as the
// benchmarks BM_Peer* of tidewicker-bench, done with astronomy-engine and
// @neaps/tide-predictor.  Run by compare_peers.sh, which installs the two
// packages; prints one JSON line of medians in microseconds.
//
//   node peers.mjs <node_modules directory> [passes]
//
// events: the 16 rise and set events of one chart at Sandy Hook (40 28' N,
//   74 01' W): for each of the chart's four days, the Sun reaching -50'
//   rising and setting (SearchAltitude) and the Moon rising and setting
//   (SearchRiseSet), searched from the day's local midnight (zone 5); the
//   365 charts of 1994, reported per chart.
// tide: one 638-point curve every 6 minutes from 16:00 on the day before a
//   date (createTidePredictor with Schureman node corrections, then
//   getTimelinePrediction with timeFidelity 360 s); the six reference
//   records x the 365 dates of 1994, reported per curve.
// year: the 365 charts of 1994 at Sandy Hook, events and tide curve (record
//   3), reported per year.
// report: what a year of reports at Sandy Hook answers (BM_PeerYearOfReports,
//   the local days of 2026): for each day from 00:00 EST, the Sun's and the
//   Moon's rise and set (SearchRiseSet) and the Moon's upper and lower
//   transit (SearchHourAngle); the year's principal phases (SearchMoonQuarter
//   and NextMoonQuarter); the year's high and low waters of NOAA's station
//   8531680 from its harmonic constants in data/noaa_stations.tsv
//   (getExtremesPrediction over the 365 days at once); reported per year.
import fs from "node:fs";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";
import path from "node:path";

const modules = process.argv[2];
const passes = Number(process.argv[3] ?? 5);
if (!modules) {
  console.error("usage: node peers.mjs <node_modules directory> [passes]");
  process.exit(2);
}
const require = createRequire(path.join(modules, "x.js"));
const Astronomy = require("astronomy-engine");
const { createTidePredictor } = await import(
  pathToFileURL(path.join(modules, "@neaps/tide-predictor/dist/index.js")).href
);

// The constituent names and speeds in the order of the stations' columns,
// and the six reference records (amplitudes in thousandths of a foot,
// epochs in tenths of a degree), as in data/harmonic_stations.inc.
const NAMES = ["M2", "S2", "N2", "K1", "M4", "O1", "M6", "MK3", "S4", "MN4", "NU2", "S6", "MU2", "2N2", "OO1",
  "LAM2", "S1", "M1", "J1", "MM", "SSA", "SA", "MSF", "MF", "RHO", "Q1", "T2", "R2", "2Q1", "P1", "2SM2", "M3",
  "L2", "2MK3", "K2", "M8", "MS4"];
const RECORDS = [
  [25, [2167, 450, 483, 331, 48, 175, 95, 0, 37, 0, 102, 0, 65, 64, 0, 39, 43, 12, 13, 0, 67, 271, 0, 0, 0, 42, 27, 0, 0, 107, 0, 0, 81, 0, 131, 0, 55],
       [2367, 2582, 2215, 1065, 3354, 1109, 932, 0, 777, 0, 2149, 0, 2466, 2055, 0, 2435, 622, 1087, 1043, 0, 274, 1338, 0, 0, 0, 1235, 2584, 0, 0, 1094, 0, 0, 2411, 0, 2597, 0, 3086]],
  [33, [2706, 310, 430, 346, 362, 254, 159, 44, 0, 140, 158, 0, 120, 85, 10, 77, 60, 18, 20, 144, 156, 281, 203, 123, 0, 37, 19, 51, 0, 103, 0, 0, 214, 74, 77, 58, 108],
       [502, 851, 337, 2145, 3562, 2035, 2152, 1315, 0, 3439, 288, 0, 1724, 82, 2256, 508, 1588, 2090, 2201, 635, 619, 1100, 101, 3570, 0, 2330, 853, 198, 0, 2026, 0, 0, 619, 982, 876, 1632, 441]],
  [25, [2237, 466, 492, 332, 37, 179, 50, 0, 33, 0, 113, 0, 76, 66, 0, 16, 38, 12, 15, 0, 67, 254, 0, 0, 0, 38, 27, 0, 0, 100, 0, 33, 93, 0, 126, 0, 0],
       [2222, 2440, 2099, 1010, 3536, 1027, 57, 0, 574, 0, 1966, 0, 2519, 1976, 0, 2323, 552, 1018, 1002, 0, 379, 1285, 0, 0, 0, 1115, 2442, 0, 0, 1049, 0, 2032, 2059, 0, 2495, 0, 0]],
  [22, [2019, 356, 434, 340, 41, 287, 23, 0, 0, 24, 88, 0, 39, 47, 12, 14, 31, 21, 23, 0, 121, 216, 0, 0, 11, 45, 36, 3, 7, 114, 0, 0, 98, 0, 96, 0, 15],
       [2458, 2658, 2263, 1265, 2556, 1197, 2721, 0, 0, 2441, 2321, 0, 2438, 2133, 1333, 2551, 372, 1230, 1300, 0, 416, 1500, 0, 0, 1168, 1123, 2354, 2656, 1128, 1235, 0, 0, 2684, 0, 2676, 0, 2669]],
  [30, [2605, 381, 488, 312, 184, 244, 118, 0, 0, 84, 167, 0, 122, 64, 10, 67, 77, 18, 33, 0, 95, 296, 108, 51, 0, 45, 23, 0, 0, 93, 0, 0, 276, 52, 87, 0, 60],
       [3285, 3590, 3191, 1679, 2119, 1627, 3470, 0, 0, 2069, 3049, 0, 762, 3096, 1731, 3201, 1418, 1654, 1302, 0, 130, 1186, 1771, 82, 0, 1792, 3592, 0, 0, 1661, 0, 0, 3281, 3413, 3573, 0, 2484]],
  [25, [2252, 312, 369, 426, 237, 242, 157, 0, 0, 0, 72, 0, 96, 49, 11, 16, 0, 24, 19, 0, 188, 272, 0, 0, 0, 18, 18, 0, 0, 103, 0, 35, 148, 0, 54, 0, 0],
       [1396, 1720, 1179, 2519, 1797, 2495, 1271, 0, 0, 0, 1208, 0, 2784, 961, 2543, 1546, 0, 851, 2530, 0, 555, 50, 0, 0, 0, 2485, 1721, 0, 0, 2266, 0, 2768, 1703, 0, 1621, 0, 0]],
];
const HARMONICS = RECORDS.map(([msl, amplitudes, epochs]) => ({
  msl: msl / 10,
  constituents: NAMES.flatMap((name, j) =>
    amplitudes[j] === 0 ? [] : [{ name, amplitude: amplitudes[j] / 1000, phase: epochs[j] / 10 }]),
}));

const YEAR = 1994;
const ZONE_HOURS = 5;
const COLUMN_SECONDS = 360;
const LAST_COLUMN = 638;
const DATES = [];
for (let t = Date.UTC(YEAR, 0, 1); t < Date.UTC(YEAR + 1, 0, 1); t += 86400e3) DATES.push(t);

const observer = new Astronomy.Observer(40 + 28 / 60, -(74 + 1 / 60), 0);
const SUN_ALTITUDE = -50 / 60;

// The 16 events of the chart of the date at UTC midnight `date`: days -1 to +2.
function chartEvents(date) {
  let found = 0;
  for (let k = -1; k <= 2; ++k) {
    const midnight = new Date(date + k * 86400e3 + ZONE_HOURS * 3600e3);
    if (Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, +1, midnight, 1, SUN_ALTITUDE)) ++found;
    if (Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, -1, midnight, 1, SUN_ALTITUDE)) ++found;
    if (Astronomy.SearchRiseSet(Astronomy.Body.Moon, observer, +1, midnight, 1)) ++found;
    if (Astronomy.SearchRiseSet(Astronomy.Body.Moon, observer, -1, midnight, 1)) ++found;
  }
  return found;
}

// One 638-point curve of record `record` for the chart of `date`.
function tideCurve(record, date) {
  const h = HARMONICS[record];
  const start = new Date(date - 86400e3 + (16 + ZONE_HOURS) * 3600e3);
  const end = new Date(start.getTime() + (LAST_COLUMN - 1) * COLUMN_SECONDS * 1e3);
  const timeline = createTidePredictor(h.constituents, { offset: h.msl, nodeCorrections: "schureman" })
    .getTimelinePrediction({ start, end, timeFidelity: COLUMN_SECONDS });
  if (timeline.length !== LAST_COLUMN) throw new Error(`a curve of ${timeline.length} points`);
  return timeline[LAST_COLUMN - 1].level;
}

// The report's year: 2026 from 00:00 EST on 1 January.
const REPORT_START = Date.UTC(2026, 0, 1, ZONE_HOURS);
const REPORT_DAYS = 365;
const reportObserver = new Astronomy.Observer(40 + 28 / 60, -(74 + 1 / 60), 0);

// Sandy Hook's NOAA constants (amplitude/phase per constituent, metres and
// degrees) and its MSL above MLLW.
function noaaPredictor(id) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const lines = fs.readFileSync(path.resolve(here, "../data/noaa_stations.tsv"), "utf8").trimEnd().split("\n")
    .filter((l) => !l.startsWith("#"));
  const header = lines.shift().split("\t");
  const fields = lines.map((l) => l.split("\t")).find((f) => f[0] === id);
  const row = Object.fromEntries(header.map((h, k) => [h, fields[k]]));
  const names = header.slice(header.indexOf("rows") + 1);
  const harmonics = names.map((name) => {
    const [amplitude, phase] = row[name].split("/").map(Number);
    return { name, amplitude, phase };
  }).filter((c) => c.amplitude > 0);
  return createTidePredictor(harmonics, { offset: Number(row.msl) - Number(row.mllw), nodeCorrections: "schureman" });
}
const sandyHookTide = noaaPredictor("8531680");

function reportYear() {
  let found = 0;
  for (let k = 0; k < REPORT_DAYS; ++k) {
    const midnight = new Date(REPORT_START + k * 86400e3);
    for (const body of [Astronomy.Body.Sun, Astronomy.Body.Moon]) {
      if (Astronomy.SearchRiseSet(body, reportObserver, +1, midnight, 1)) ++found;
      if (Astronomy.SearchRiseSet(body, reportObserver, -1, midnight, 1)) ++found;
    }
    if (Astronomy.SearchHourAngle(Astronomy.Body.Moon, reportObserver, 0, midnight)) ++found;
    if (Astronomy.SearchHourAngle(Astronomy.Body.Moon, reportObserver, 12, midnight)) ++found;
  }
  const end = REPORT_START + REPORT_DAYS * 86400e3;
  for (let q = Astronomy.SearchMoonQuarter(new Date(REPORT_START)); q.time.date.getTime() < end;
       q = Astronomy.NextMoonQuarter(q)) ++found;
  found += sandyHookTide.getExtremesPrediction({ start: new Date(REPORT_START), end: new Date(end) }).length;
  return found;
}

let sink = 0;
function eventsPass() {
  for (const date of DATES) sink += chartEvents(date);
}
function tidePass() {
  for (let record = 0; record < HARMONICS.length; ++record) {
    for (const date of DATES) sink += tideCurve(record, date);
  }
}
function yearPass() {
  for (const date of DATES) sink += chartEvents(date) + tideCurve(2, date);
}
function reportPass() {
  sink += reportYear();
}

function microseconds(pass) {
  const t0 = process.hrtime.bigint();
  pass();
  return Number(process.hrtime.bigint() - t0) / 1e3;
}
function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length >> 1;
  return v.length % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}
function measure(pass, units) {
  pass();  // let the JIT compile it
  const times = [];
  for (let i = 0; i < passes; ++i) times.push(microseconds(pass) / units);
  return median(times);
}

const result = {
  events_per_chart_us: measure(eventsPass, DATES.length),
  tide_curve_us: measure(tidePass, DATES.length * HARMONICS.length),
  year_of_charts_us: measure(yearPass, 1),
  year_of_reports_us: measure(reportPass, 1),
};
if (!Number.isFinite(sink)) throw new Error("no result");
console.log(JSON.stringify(result));
