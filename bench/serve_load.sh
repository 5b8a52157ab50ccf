#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tidewicker-serve under load, on loopback: throughput and the median and
# 99th percentile latency of a day's report (/api/report, one day) and of
# the chart (/chart.svg, or /chart.png where the build has no vector chart)
# at 1, 16 and 64 connections, beside the server's smallest answer (its
# icon) as the cost of HTTP alone; then its memory over 100 000 requests.
# A benchmark, never a test: the figures depend on the machine and on what
# else runs on it.
#
#   bench/serve_load.sh [BUILD_DIR] [SECONDS]    (default build, 5 s a run)
#
# The server gets 4 workers on 4 cores (taskset, when the machine has 8 or
# more: cores 0-3 for the server, 4-7 for the load), wrk (and ab for the
# memory run) the others.  Needs wrk and apache2-utils (scripts/setup.sh).
set -euo pipefail
build=${1:-build}
seconds=${2:-5}
server=$build/tidewicker-serve
for tool in wrk ab taskset; do
  command -v "$tool" >/dev/null || { echo "serve_load: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -x "$server" ] || { echo "serve_load: no $server (build it first)" >&2; exit 1; }

cores=$(nproc)
server_cpus=() load_cpus=()
if [ "$cores" -ge 8 ]; then
  server_cpus=(taskset -c 0-3)
  load_cpus=(taskset -c 4-7)
fi
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
env -u TZ "${server_cpus[@]}" "$server" --listen 127.0.0.1:0 --workers 4 2>"$scratch/log" &
pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$scratch/log" && break
  sleep 0.05
done
base=$(sed -n 's/.*listening on \(http:[^ ]*\)\/.*/\1/p' "$scratch/log")
[ -n "$base" ] || { cat "$scratch/log"; exit 1; }

rss() { awk '/^VmRSS/ {print $2 " kB"}' "/proc/$pid/status"; }
started_rss=$(rss)
report="/api/report?place=Barnegat+Inlet&date=2026-07-04"
chart="/chart.svg?place=Barnegat+Inlet&date=2026-07-04"
# The SVG chart where this build draws it; the PNG otherwise.
chart_status=$(/usr/bin/python3 -c "import sys, urllib.request, urllib.error
try: print(urllib.request.urlopen(sys.argv[1]).status)
except urllib.error.HTTPError as e: print(e.code)" "$base$chart")
[ "$chart_status" = 200 ] || chart=${chart/chart.svg/chart.png}

echo "tidewicker-serve under load on $cores cores: the server on ${server_cpus[*]:-all cores} with 4 workers," \
     "the load on ${load_cpus[*]:-the same cores}; $seconds s a run"
printf '%-52s %5s %12s %9s %9s\n' answer conns requests/s p50 p99
run() {
  local name=$1 path=$2 connections=$3 threads
  threads=$((connections < 4 ? connections : 4))
  local out
  out=$("${load_cpus[@]}" wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$base$path")
  if grep -q "Non-2xx" <<<"$out"; then echo "serve_load: $path answered other than 200" >&2; exit 1; fi
  printf '%-52s %5s %12s %9s %9s\n' "$name" "$connections" \
    "$(awk '/^Requests\/sec/ {print $2}' <<<"$out")" \
    "$(awk '$1 == "50%" {print $2}' <<<"$out")" "$(awk '$1 == "99%" {print $2}' <<<"$out")"
}
for connections in 1 16 64; do
  run "$report (1 day)" "$report" "$connections"
  run "$chart" "$chart" "$connections"
  run "/favicon.svg (HTTP alone)" "/favicon.svg" "$connections"
done

echo
echo "memory (resident) of the server: started $started_rss, after the runs above $(rss)"
for round in 1 2; do
  "${load_cpus[@]}" ab -q -k -n 100000 -c 16 "$base$report" >"$scratch/ab" 2>&1 ||
    { cat "$scratch/ab"; exit 1; }
  failed=$(awk '/^Failed requests/ {print $3}' "$scratch/ab")
  echo "  after $((round * 100000)) report requests: $(rss) (failed: $failed)"
done
kill -TERM "$pid"
wait "$pid" || true
