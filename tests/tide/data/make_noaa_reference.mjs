// SPDX-License-Identifier: GPL-2.0-or-later
// Writes noaa_reference_2026.tsv: high and low waters of three NOAA
// stations on several days of 2026, computed by @neaps/tide-predictor (an
// independent implementation of the harmonic method: its own astronomy,
// Schureman's node factors, its own extreme finder and subordinate
// offsets) from the same constants the program uses, data/noaa_stations.tsv.
//
//   npm install --prefix /tmp/peer @neaps/tide-predictor@0.11.0
//   node make_noaa_reference.mjs /tmp/peer/node_modules > noaa_reference_2026.tsv
//
// Set up as NOAA's method wants it, where the package's defaults differ:
// - node factors and nodal angles for the middle of the year (2 July 12:00
//   UT), as NOAA's yearly tables take them (the package recomputes them
//   for every day);
// - M3's phase turned by 180 degrees: the package takes M3's equilibrium
//   argument in the IHO convention, 180 degrees from Schureman's 3(T - s + h)
//   in which NOAA publishes its phases;
// - M1's phase advanced by the package's own longitude of the lunar
//   perigee p at 00:00 UT on 1 January: its M1 has p in the equilibrium
//   argument (T - s + h + p - 90), Schureman's M1 as NOAA uses it only in
//   the nodal angle (T - s + h - 90, u = xi - nu + Q), at the same speed;
// - heights above MLLW: the mean term is MSL - MLLW of the station.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const modules = process.argv[2];
if (!modules) {
  console.error("usage: node make_noaa_reference.mjs NODE_MODULES");
  process.exit(2);
}
const { createTidePredictor, astro, constituents } = await import(
  pathToFileURL(path.join(modules, "@neaps/tide-predictor/dist/index.js")).href);

const here = path.dirname(fileURLToPath(import.meta.url));
const DATA = path.resolve(here, "../../../data/noaa_stations.tsv");
const FEET_PER_METRE = 1 / 0.3048;
const YEAR = 2026;
// Local days (EST, UTC-5) of 2026: a winter and a summer day, the
// equinoxes, a spring and a neap tide, and one in December.
const DAYS = ["2026-01-15", "2026-03-20", "2026-05-31", "2026-07-04", "2026-09-23", "2026-12-28"];
const STATIONS = [
  { id: "8531680", name: "Sandy Hook" },
  { id: "8536449", name: "Dias Creek" },
  { id: "8531463", name: "New Brunswick" },
];

const lines = fs.readFileSync(DATA, "utf8").trimEnd().split("\n").filter((l) => !l.startsWith("#"));
const header = lines.shift().split("\t");
const rows = new Map(lines.map((l) => l.split("\t")).map((f) => [f[0], Object.fromEntries(header.map((h, k) => [h, f[k]]))]));
const NAMES = header.slice(header.indexOf("rows") + 1);

const perigee = astro(new Date(Date.UTC(YEAR, 0, 1))).p.value;
// Node corrections of the middle of the year, whatever instant asks.
const middle = astro(new Date(Date.UTC(YEAR, 0, 1) + (365 / 2) * 86400e3));
for (const model of new Set(Object.values(constituents))) {
  const correction = model.correction;
  model.correction = (_instant, fundamentals) => correction.call(model, middle, fundamentals);
}

function predictor(row) {
  const harmonics = NAMES.map((name) => {
    const [amplitude, phase] = row[name].split("/").map(Number);
    const turn = name === "M3" ? 180 : name === "M1" ? perigee : 0;
    return { name, amplitude, phase: (phase + turn) % 360 };
  }).filter((c) => c.amplitude > 0);
  return createTidePredictor(harmonics, { offset: Number(row.msl) - Number(row.mllw), nodeCorrections: "schureman" });
}

function offsets(row) {
  if (row.kind !== "subordinate") return undefined;
  return {
    time: { high: Number(row.time_high), low: Number(row.time_low) },
    height: { high: Number(row.height_high), low: Number(row.height_low), type: row.height_type },
  };
}

console.log(["station", "day", "utc", "type", "height_ft"].join("\t"));
for (const { id } of STATIONS) {
  const row = rows.get(id);
  const reference = row.kind === "subordinate" ? rows.get(row.reference) : row;
  const tide = predictor(reference);
  for (const day of DAYS) {
    const from = Date.parse(`${day}T05:00:00Z`);
    const to = from + 86400e3;
    // A margin for the subordinate offsets; the extremes are kept by their own instant.
    const extremes = tide.getExtremesPrediction({
      start: new Date(from - 6 * 3600e3), end: new Date(to + 6 * 3600e3), offsets: offsets(row),
    });
    for (const e of extremes) {
      const t = e.time.getTime();
      if (t < from || t >= to) continue;
      console.log([id, day, new Date(Math.round(t / 1000) * 1000).toISOString().replace(".000Z", "Z"),
        e.high ? "high" : "low", (e.level * FEET_PER_METRE).toFixed(3)].join("\t"));
    }
  }
}
