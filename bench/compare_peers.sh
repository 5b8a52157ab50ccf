#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times the peers' side of the same work as tidewicker-bench's BM_Peer*
# benchmarks, in alternating rounds so that drift of the machine hits both,
# and prints the medians and the ratios: one chart's sun and moon events,
# one tide curve, a year of charts, and a year of reports (the report's
# answers of 365 days against the peers' rises, sets, transits, phases and
# high and low waters of those days).
#
#   bench/compare_peers.sh [build directory] [rounds]
#
# Installs astronomy-engine 2.1.19 and @neaps/tide-predictor 0.11.0 with npm
# into a scratch directory (TIDEWICKER_PEERS_DIR, default a new temporary
# directory, removed afterwards).  Needs node and npm; not run by test.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
rounds=${2:-5}
bench=$build/bench/tidewicker-bench
[ -x "$bench" ] || { echo "compare_peers: no $bench; build the target bench first" >&2; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "compare_peers: needs node and npm" >&2; exit 1; }

scratch=${TIDEWICKER_PEERS_DIR:-}
[ -n "$scratch" ] || scratch=$(mktemp -d)
results=$(mktemp)
trap 'rm -f "$results"; [ -n "${TIDEWICKER_PEERS_DIR:-}" ] || rm -rf "$scratch"' EXIT
if [ ! -f "$scratch/node_modules/astronomy-engine/package.json" ] ||
   [ ! -f "$scratch/node_modules/@neaps/tide-predictor/package.json" ]; then
  echo "== installing the peers into $scratch"
  [ -f "$scratch/package.json" ] || echo '{"private": true}' >"$scratch/package.json"
  npm install --prefix "$scratch" --no-audit --no-fund --no-save --loglevel=error \
    astronomy-engine@2.1.19 @neaps/tide-predictor@0.11.0 >/dev/null
fi

for round in $(seq 1 "$rounds"); do
  echo "== round $round of $rounds"
  printf 'peers %s\n' "$(node "$here/peers.mjs" "$scratch/node_modules" 3)" >>"$results"
  printf 'ours %s\n' "$("$bench" --benchmark_filter='^BM_Peer' --benchmark_repetitions=3 \
    --benchmark_format=json 2>/dev/null | tr -d '\n')" >>"$results"
done

node - "$results" <<'JS'
const fs = require("fs");
const lines = fs.readFileSync(process.argv[2], "utf8").trim().split("\n");
const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const peers = { events: [], tide: [], year: [], report: [] };
const ours = { events: [], tide: [], year: [], report: [] };
const toUs = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 };
for (const line of lines) {
  const space = line.indexOf(" ");
  const side = line.slice(0, space), doc = JSON.parse(line.slice(space + 1));
  if (side === "peers") {
    peers.events.push(doc.events_per_chart_us);
    peers.tide.push(doc.tide_curve_us);
    peers.year.push(doc.year_of_charts_us);
    peers.report.push(doc.year_of_reports_us);
    continue;
  }
  for (const b of doc.benchmarks) {
    if (b.run_type !== "iteration") continue;
    const us = b.real_time * toUs[b.time_unit];
    if (b.name.startsWith("BM_PeerEventsOfYear")) ours.events.push(us / 365);
    else if (b.name.startsWith("BM_PeerTideCurvesOfYear")) ours.tide.push(us / (365 * 6));
    else if (b.name.startsWith("BM_PeerYearOfCharts")) ours.year.push(us);
    else if (b.name.startsWith("BM_PeerYearOfReports")) ours.report.push(us);
  }
}
const rows = [
  ["16 events of one chart (Sandy Hook, 1994)", "events", "astronomy-engine 2.1.19"],
  ["one 638-point tide curve (6 records x 365)", "tide", "@neaps/tide-predictor 0.11.0"],
  ["a year of charts (events and curve)", "year", "both"],
  ["a year of reports (Sandy Hook, 2026)", "report", "both"],
];
const fmt = (us) => us >= 1e4 ? `${(us / 1e3).toFixed(1)} ms` : `${us.toFixed(1)} us`;
console.log("\nmedians over all rounds");
for (const [what, key, peer] of rows) {
  const p = median(peers[key]), o = median(ours[key]);
  console.log(`${what.padEnd(44)} tidewicker ${fmt(o).padStart(10)}   ${peer} ${fmt(p).padStart(10)}   ratio ${(p / o).toFixed(1)}x`);
}
JS
