#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times a year of reports at every tide station of the gazetteer as one
# loop of processes: tidewicker-report --days 365 --format json for each
# station, one after another, as a script that makes the year's tables for
# all of them would run it.  The rounds alternate between the builds given,
# so that drift of the machine hits all of them; prints each round and the
# medians, with their ratios to the first build.
#
#   bench/all_stations.sh [build] [another build...] [-r rounds] [-y year]
#
# The stations are found once, with the first build: every --select of the
# coastal regions' menu that names a tide station (207 of them).  The
# reports go to standard output, sent to /dev/null.  Target: under 3 s for
# the 207 stations.  Not part of test.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=()
rounds=3
year=2026
while [ $# -gt 0 ]; do
  case "$1" in
    -r) rounds=$2; shift 2 ;;
    -y) year=$2; shift 2 ;;
    *) builds+=("$1"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("$here/../build")
for b in "${builds[@]}"; do
  [ -x "$b/tidewicker-report" ] || { echo "all_stations: no $b/tidewicker-report" >&2; exit 1; }
done
report=${builds[0]}/tidewicker-report

# The coastal regions' row of the region menu, then every station in it.
is_station() { "$report" --select "$1" --year "$year" --date 01-01 2>/dev/null | head -n 1 | grep -q '(tide station)$'; }
region=""
for r in $(seq 0 40); do
  if is_station "$r,0,0" || is_station "$r,0,1"; then region=$r; break; fi
done
[ -n "$region" ] || { echo "all_stations: no region of tide stations found" >&2; exit 1; }
stations=()
for area in $(seq 0 30); do
  misses=0
  for place in $(seq 0 60); do
    if is_station "$region,$area,$place"; then
      stations+=("$region,$area,$place")
      misses=0
    elif ! "$report" --select "$region,$area,$place" --year "$year" --date 01-01 >/dev/null 2>&1; then
      # Past the last row of the area (a heading row refuses too, so two in a row).
      misses=$((misses + 1))
      [ $misses -ge 2 ] && break
    fi
  done
done
echo "== ${#stations[@]} tide stations, 365 days of $year each"

seconds_of() {  # build
  local start end
  start=$(date +%s.%N)
  for s in "${stations[@]}"; do
    "$1/tidewicker-report" --select "$s" --year "$year" --date 01-01 --days 365 --format json >/dev/null
  done
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

declare -A times
for round in $(seq 1 "$rounds"); do
  line="round $round:"
  for b in "${builds[@]}"; do
    t=$(seconds_of "$b")
    times[$b]+="$t "
    line+=$(printf '  %s %.2f s' "$b" "$t")
  done
  echo "$line"
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
first=""
echo "medians"
for b in "${builds[@]}"; do
  m=$(echo "${times[$b]}" | median)
  [ -n "$first" ] || first=$m
  printf '  %-40s %6.2f s   %5.2fx the first\n' "$b" "$m" "$(awk -v m="$m" -v f="$first" 'BEGIN { print m / f }')"
done
