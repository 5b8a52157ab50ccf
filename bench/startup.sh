#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The start of the programs: a headless run of tidewicker that quits at
# once (a key script of one Esc; the profile it would write is unchanged,
# so it is left as it is),
# `--version` of tidewicker and tidewicker-chart, and one chart from
# tidewicker-chart as JSON and one as PNG.  Each is run RUNS times in a
# round; the rounds alternate between the builds given, so that drift of
# the machine hits every build alike.  Printed: the median of the rounds' means, its ratio to
# the first build's, the shared objects each program maps and the dynamic
# loader's own time (LD_DEBUG=statistics).
#
# The charts are written into the temporary directory, and every output is
# flushed to disk before it replaces a file: on a slow disk that flush is
# most of a chart's time.  TMPDIR=/dev/shm puts the directory in memory and
# times the programs alone.
#
#   bench/startup.sh [BUILD [OTHER_BUILD...]] [-r ROUNDS] [-n RUNS]
#
# BUILD defaults to build/.  Give the build of another branch as OTHER_BUILD
# to compare the two.  Writes only into a temporary directory; not run by
# test.sh (benchmarks are never timed tests).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=5 runs=100 builds=()
while [ $# -gt 0 ]; do
  case $1 in
    -r) rounds=$2; shift 2 ;;
    -n) runs=$2; shift 2 ;;
    *) builds+=("$(realpath "$1")"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("$(realpath "$here/../build")")
for build in "${builds[@]}"; do
  for program in tidewicker tidewicker-chart; do
    [ -x "$build/$program" ] || { echo "startup: no $build/$program; build it first" >&2; exit 1; }
  done
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'Esc\n' >"$scratch/quit.keys"
cd "$scratch"

cases=("headless, quit at once" "tidewicker --version" "tidewicker-chart --version" "tidewicker-chart, one chart as JSON"
       "tidewicker-chart, one chart as PNG")
# run_case N BUILD: case N once.
run_case() {
  case $1 in
    0) TIDEWICKER_DISPLAY=headless TIDEWICKER_SCRIPT=$scratch/quit.keys "$2/tidewicker" ;;
    1) "$2/tidewicker" --version ;;
    2) "$2/tidewicker-chart" --version ;;
    3) "$2/tidewicker-chart" --place "Sandy Hook" --date 06-21 --json "$scratch/chart.json" ;;
    4) "$2/tidewicker-chart" --place "Sandy Hook" --date 06-21 --png "$scratch/chart.png" ;;
  esac >/dev/null 2>&1
}

declare -A means  # "case build" -> the rounds' mean times in microseconds
for round in $(seq 1 "$rounds"); do
  for c in "${!cases[@]}"; do
    for b in "${!builds[@]}"; do
      run_case "$c" "${builds[$b]}" || { echo "startup: ${cases[$c]} fails in ${builds[$b]}" >&2; exit 1; }
      start=$EPOCHREALTIME
      for ((i = 0; i < runs; i++)); do run_case "$c" "${builds[$b]}"; done
      end=$EPOCHREALTIME
      means["$c $b"]+="$(( (${end/./} - ${start/./}) / runs )) "
    done
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median of $rounds rounds of $runs runs each (microseconds per run)"
for c in "${!cases[@]}"; do
  first=
  for b in "${!builds[@]}"; do
    m=$(median <<<"${means["$c $b"]}")
    [ -n "$first" ] || first=$m
    printf '  %-38s %-40s %8.0f us  %5.2fx\n' "${cases[$c]}" "${builds[$b]}" "$m" "$(awk -v a="$first" -v b="$m" 'BEGIN { print b / a }')"
  done
done

echo "shared objects mapped, and the dynamic loader's time at start (LD_DEBUG=statistics, median of 11)"
for b in "${!builds[@]}"; do
  for program in tidewicker tidewicker-chart; do
    objects=$(ldd "${builds[$b]}/$program" | grep -vc 'linux-vdso')
    cycles=$(for i in $(seq 11); do
      LD_DEBUG=statistics "${builds[$b]}/$program" --version 2>&1 >/dev/null |
        sed -n 's/.*total startup time in dynamic loader: *\([0-9]*\).*/\1/p' | head -n 1
    done | tr '\n' ' ' | median)
    printf '  %-58s %3d objects  %10d cycles\n' "${builds[$b]}/$program" "$objects" "${cycles:-0}"
  done
done
