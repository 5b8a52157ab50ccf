#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// Writes data/noaa_stations.tsv: the NOAA tide station of every tide-station
// row of the gazetteer (data/tide_stations.tsv), with NOAA's published
// harmonic constants and datums for the stations NOAA predicts from their
// own constants, and the reference station, time offsets and height
// corrections for its subordinate stations; every reference station of a
// subordinate one is written too, row of the gazetteer or not.
//
// Run by hand (the build only reads the file it writes):
//
//   cd tools/noaa_stations && npm ci && node generate.mjs
//
// It prints how many rows it matched and lists the rows NOAA no longer
// lists, which keep the program's 1994 tide model (data/README.md names
// them).
//
// Matching: a row is the NOAA tide station within MATCH_KM of its position
// (whole minutes, so within about a kilometre of the true one) whose name
// agrees with the row: every word of NOAA's name is among the words of the
// row's name and of its `source` column (NOAA's full name of the station the
// row was taken from), or every word of the row's name is among those of
// NOAA's name and NOAA's own qualifier of it (Sandy Hook's "Fort Hancock"),
// or that qualifier's words are all in the row's name.  Of several such
// stations the one with most words in common wins, then the nearest.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { allStations, stationsById } from "@neaps/tide-database";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const GAZETTEER = path.join(root, "data/tide_stations.tsv");
const OUTPUT = path.join(root, "data/noaa_stations.tsv");
const PACKAGE = "@neaps/tide-database";
const MATCH_KM = 2.0;

// The program's constituent table (tide/constituents.h), which is also the
// order of NOAA's lists.
const CONSTITUENTS = ["M2", "S2", "N2", "K1", "M4", "O1", "M6", "MK3", "S4", "MN4", "NU2", "S6", "MU2", "2N2",
  "OO1", "LAM2", "S1", "M1", "J1", "MM", "SSA", "SA", "MSF", "MF", "RHO", "Q1", "T2", "R2", "2Q1", "P1", "2SM2",
  "M3", "L2", "2MK3", "K2", "M8", "MS4"];

// Abbreviations of the gazetteer's names and NOAA's, written out.
const WORDS = { pt: "point", cr: "creek", ck: "creek", lt: "light", stn: "station", r: "river", del: "delaware",
  av: "avenue", br: "bridge", ent: "entrance", st: "saint" };
const IGNORED = new Set(["the", "of", "and", "at", "n", "mi"]);

function words(text) {
  return new Set((text ?? "").toLowerCase().replace(/\(sub\)/g, " ").split(/[^a-z0-9]+/)
    .filter((w) => w !== "" && !IGNORED.has(w)).map((w) => WORDS[w] ?? w));
}

function all_in(small, big) {
  if (small.size === 0) return false;
  for (const w of small) if (!big.has(w)) return false;
  return true;
}

function degrees(encoded) {
  const v = Math.abs(Number(encoded));
  return Math.sign(Number(encoded)) * (Math.floor(v / 100) + (v % 100) / 60);
}

function km(lat1, lon1, lat2, lon2) {
  const r = Math.PI / 180;
  const x = (lon2 - lon1) * r * Math.cos(((lat1 + lat2) / 2) * r);
  const y = (lat2 - lat1) * r;
  return 6371.0 * Math.hypot(x, y);
}

// The database keeps its numbers as 32-bit floats: the shortest decimal that
// gives the same float is the value as published (0.679, not 0.6790000200).
function decimal(value) {
  if (value === undefined || value === null) return "";
  for (let digits = 1; digits <= 9; ++digits) {
    const text = Number(value.toPrecision(digits)).toString();
    if (Math.fround(Number(text)) === Math.fround(value)) return text;
  }
  return value.toString();
}

function read_rows() {
  const lines = fs.readFileSync(GAZETTEER, "utf8").trimEnd().split("\n").map((l) => l.split("\t"));
  const head = lines.shift();
  const col = (name) => {
    const k = head.indexOf(name);
    if (k < 0) throw new Error(`${GAZETTEER}: no column ${name}`);
    return k;
  };
  return lines.map((f) => ({
    key: `${f[col("region")]}.${f[col("row")]}`,
    name: f[col("name")],
    source: f[col("source")],
    latitude: degrees(f[col("latitude")]),
    longitude: -degrees(f[col("longitude")]),
  })).filter((r) => !r.name.startsWith("#"));
}

function noaa_name(s) {
  const qualifier = s.context && !s.context_derived ? s.context.split(" · ") : [];
  return { name: words(s.name), qualifier: words(qualifier.join(" ")) };
}

function match(row, stations) {
  const row_name = words(row.name.replace(/^\.\s*/, ""));
  const row_words = new Set([...row_name, ...words(row.source)]);
  let best = null;
  for (const s of stations) {
    const distance = km(row.latitude, row.longitude, s.latitude, s.longitude);
    if (distance > MATCH_KM) continue;
    const n = noaa_name(s);
    const noaa_words = new Set([...n.name, ...n.qualifier]);
    const agrees = all_in(n.name, row_words) || all_in(row_name, noaa_words) || all_in(n.qualifier, row_name);
    if (!agrees) continue;
    const common = [...noaa_words].filter((w) => row_words.has(w)).length;
    if (!best || common > best.common || (common === best.common && distance < best.distance)) {
      best = { station: s, distance, common };
    }
  }
  return best;
}

function short_id(id) { return id.replace(/^noaa\//, ""); }

function constants_of(s) {
  const list = s.harmonic_constituents;
  const names = list.map((c) => c.name);
  if (names.length > CONSTITUENTS.length || names.some((n, k) => n !== CONSTITUENTS[k])) {
    throw new Error(`${s.id}: constituents ${names.join(",")} are not the program's 37 in its order`);
  }
  // A list cut short leaves the last constituents out: they are zero.  A
  // phase outside 0..360 (New Brunswick's SSA is given as 429) is the same
  // angle reduced into that range.
  return CONSTITUENTS.map((name, k) => {
    const c = list[k];
    if (!c || c.amplitude === 0) return "0/0";
    const phase = ((c.phase % 360) + 360) % 360;
    return `${decimal(c.amplitude)}/${phase === c.phase ? decimal(c.phase) : decimal(Math.fround(phase))}`;
  });
}

function station_line(s, rows) {
  const sub = s.type === "subordinate";
  const o = s.offsets;
  const d = s.datums;
  const datum = (name) => (sub ? "" : decimal(d[name]));
  return [
    short_id(s.id), s.name, s.region ?? "", decimal(s.latitude), decimal(s.longitude),
    sub ? "subordinate" : "harmonic",
    sub ? short_id(o.reference) : "",
    sub ? String(o.time.high) : "", sub ? String(o.time.low) : "",
    sub ? o.height.type : "", sub ? decimal(o.height.high) : "", sub ? decimal(o.height.low) : "",
    datum("MLLW"), datum("MSL"), datum("MHW"), datum("MLW"), datum("MHHW"),
    s.astronomical_bounds ? s.astronomical_bounds.hat.toFixed(3) : "",
    rows.join(" "),
    ...(sub ? CONSTITUENTS.map(() => "") : constants_of(s)),
  ].join("\t");
}

const version = JSON.parse(fs.readFileSync(path.join(here, "node_modules", PACKAGE, "package.json"), "utf8")).version;
// A station NOAA predicts from its own constants needs its datums, for
// heights above MLLW: one without them is left out, as if NOAA did not list it.
const DATUMS = ["MLLW", "MSL", "MHW", "MLW", "MHHW"];
const has_datums = (s) => DATUMS.every((name) => typeof s.datums[name] === "number");
const predictable = (s) => s.type === "subordinate" || has_datums(s);
const noaa = allStations.filter((s) => s.kind === "tide" && s.id.startsWith("noaa/") && predictable(s));
const rows = read_rows();
const chosen = new Map();  // id -> rows
const unmatched = [];
for (const row of rows) {
  const m = match(row, noaa);
  if (!m) {
    unmatched.push(row);
    continue;
  }
  if (!chosen.has(m.station.id)) chosen.set(m.station.id, []);
  chosen.get(m.station.id).push(row.key);
}
// The reference stations of the subordinate ones, rows or not.
for (const id of [...chosen.keys()]) {
  const s = stationsById.get(id);
  if (s.type !== "subordinate") continue;
  const reference = stationsById.get(s.offsets.reference);
  if (!reference || reference.type !== "reference" || !has_datums(reference)) throw new Error(`${id}: reference ${s.offsets.reference} is no harmonic station`);
  if (!chosen.has(reference.id)) chosen.set(reference.id, []);
}

const header = ["id", "name", "state", "latitude", "longitude", "kind", "reference", "time_high", "time_low",
  "height_type", "height_high", "height_low", "mllw", "msl", "mhw", "mlw", "mhhw", "hat", "rows", ...CONSTITUENTS];
const ids = [...chosen.keys()].sort();
const out = [
  `# NOAA CO-OPS tide stations of the gazetteer's tide-station rows, from ${PACKAGE} ${version}`,
  "# (NOAA's published station data: public domain; the package: MIT).  Made by tools/noaa_stations/generate.mjs;",
  "# columns in data/README.md.  Rows NOAA no longer lists (they keep the 1994 model):",
  ...unmatched.map((r) => `#   ${r.key} ${r.name.replace(/^\.\s*/, "")}`),
  header.join("\t"),
  ...ids.map((id) => station_line(stationsById.get(id), chosen.get(id))),
];
fs.writeFileSync(OUTPUT, out.join("\n") + "\n");
const matched = rows.length - unmatched.length;
const subordinate = ids.filter((id) => stationsById.get(id).type === "subordinate").length;
console.log(`${path.relative(root, OUTPUT)}: ${ids.length} NOAA stations (${ids.length - subordinate} harmonic, ` +
  `${subordinate} subordinate) for ${matched} of ${rows.length} rows, ${PACKAGE} ${version}`);
for (const r of unmatched) console.log(`  no NOAA station: ${r.key} ${r.name.replace(/^\.\s*/, "")}`);
