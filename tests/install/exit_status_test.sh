#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The exit statuses of the programs against the EXIT STATUS sections of
# their manual pages.
#
#   exit_status_test.sh SOURCE_DIR BUILD_DIR PROGRAM...
#
# Each program's ways to end, in the table below, are run (in a scratch
# directory, with a clean environment): each must end with its status, and
# the page's item for that status must speak of it (the words given).  The
# program's sources are searched for the statuses they end with by number
# (exit(N), _Exit(N), an int constant named ..._STATUS or EXIT_... = N),
# for the ways that no test can bring about (a program that does not end
# when asked to quit).  The page must list every status found either way,
# and none other.
set -euo pipefail
source_dir=$(realpath "$1") build_dir=$(realpath "$2")
shift 2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tidewicker-exit-status.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The page's items, one line each: "STATUS TEXT" (the text's lines joined).
page_items() {
  awk '
    /^# / { inside = ($0 == "# EXIT STATUS"); next }
    !inside { next }
    /^\*[0-9]+\*$/ { if (status != "") print status, text; status = substr($0, 2, length($0) - 2); text = ""; next }
    status != "" { sub(/^[ \t]+/, ""); text = text " " $0 }
    END { if (status != "") print status, text }' "$1" | tr -s ' \t' ' '
}

# expect PROGRAM STATUS WORDS COMMAND: COMMAND (a shell command that runs
# PROGRAM) ends with STATUS, and the page's item for STATUS contains WORDS.
declare -A produced=()
expect() {
  local program=$1 status=$2 words=$3 command=$4
  local dir=$scratch/run-$RANDOM$RANDOM got=0
  mkdir "$dir"
  (cd "$dir" && env -i PATH="$build_dir:/usr/bin:/bin" HOME="$dir" LANG=C.UTF-8 \
     ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
     bash -c "$command" </dev/null >"$dir/said" 2>&1) || got=$?
  if [ "$got" != "$status" ]; then
    fail "$program ($command) ended with status $got, not $status: $(head -c 300 "$dir/said")"
  fi
  produced[$program]+=" $status"
  local item
  item=$(page_items "$source_dir/packaging/man/$program.1.scd" | awk -v s="$status" '$1 == s')
  if [ -z "$item" ]; then
    fail "the page of $program lists no exit status $status ($command)"
  elif ! grep -qiF -- "$words" <<<"$item"; then
    fail "the page of $program says of exit status $status \"${item#* }\", nothing of \"$words\" ($command)"
  fi
}

# The statuses the sources in DIR... end with by number.
statuses_in_sources() {
  (cd "$source_dir" && grep -rhoE --include='*.cpp' --include='*.h' \
     '(\b_?_?[eE]xit\( *[0-9]+ *\))|(\bint [A-Z_]*(EXIT|STATUS)[A-Z_]* *= *[0-9]+;)' "$@") |
    grep -oE '[0-9]+' | sort -un
}

quit='printf "Esc\n" |'
for program in "$@"; do
  sources=()
  case $program in
    tidewicker)
      sources=(app platform)
      expect tidewicker 0 "menu" "$quit tidewicker --display headless"
      expect tidewicker 0 "--help" "tidewicker --help"
      expect tidewicker 1 "--help" "tidewicker --help >/dev/full"
      expect tidewicker 1 "profile" "mkdir userpro.fil && $quit tidewicker --display headless"
      expect tidewicker 1 "Graphics System Error" "printf 'type C\n' | TIDEWICKER_ADAPTER=none tidewicker --display headless"
      expect tidewicker 2 "option" "tidewicker --no-such-option"
      expect tidewicker 2 "TIDEWICKER_YEAR" "TIDEWICKER_YEAR=94 tidewicker --display headless"
      expect tidewicker 2 "TIDEWICKER_TIDES" "TIDEWICKER_TIDES=2026 tidewicker --display headless"
      expect tidewicker 2 "TIDEWICKER_NOW" "TIDEWICKER_NOW=yesterday tidewicker --display headless"
      expect tidewicker 2 "TIDEWICKER_DISPLAY" "TIDEWICKER_DISPLAY=paper tidewicker"
      expect tidewicker 2 "TIDEWICKER_ADAPTER" "TIDEWICKER_ADAPTER=xga tidewicker --display headless"
      expect tidewicker 2 "no display" "tidewicker"
      expect tidewicker 2 "module missing" "mkdir bin && cp \"\$(command -v tidewicker)\" bin/ && bin/tidewicker --display window"
      expect tidewicker 2 "key script" "printf 'jump\n' | tidewicker --display headless"
      expect tidewicker 2 "key script that cannot be read" "TIDEWICKER_SCRIPT=none tidewicker --display headless"
      ;;
    tidewicker-chart)
      sources=(tools/chart_tool tools/front_end)
      expect tidewicker-chart 0 "written" "tidewicker-chart --place 'Sandy Hook' --date 06-21 --json chart.json"
      expect tidewicker-chart 0 "--help" "tidewicker-chart --help"
      expect tidewicker-chart 1 "--help" "tidewicker-chart --version >/dev/full"
      expect tidewicker-chart 1 "could not be written" "tidewicker-chart --place 'Sandy Hook' --date 06-21 --json /dev/full"
      expect tidewicker-chart 1 "print job failed" \
        "tidewicker-chart --place 'Sandy Hook' --date 06-21 --print 46 --out /dev/full"
      expect tidewicker-chart 2 "argument" "tidewicker-chart --place 'Sandy Hook' --date 13-40 --json -"
      expect tidewicker-chart 2 "unknown place" "tidewicker-chart --place Atlantis --date 06-21 --json -"
      expect tidewicker-chart 2 "TIDEWICKER_NOW" "TIDEWICKER_NOW=yesterday tidewicker-chart --place 'Sandy Hook' --date today --json -"
      ;;
    tidewicker-report)
      sources=(tools/report_tool tools/front_end)
      expect tidewicker-report 0 "written" "tidewicker-report --place 'Sandy Hook' --date 06-21 --out report.txt"
      expect tidewicker-report 0 "--help" "tidewicker-report --help"
      expect tidewicker-report 1 "--help" "tidewicker-report --help >/dev/full"
      expect tidewicker-report 1 "could not be written" "tidewicker-report --place 'Sandy Hook' --date 06-21 --out /dev/full"
      expect tidewicker-report 2 "argument" "tidewicker-report --place 'Sandy Hook' --date 06-21 --days 0"
      expect tidewicker-report 2 "unknown place" "tidewicker-report --place Atlantis --date 06-21"
      expect tidewicker-report 2 "TIDEWICKER_NOW" "TIDEWICKER_NOW=yesterday tidewicker-report --place 'Sandy Hook' --date today"
      expect tidewicker-report 2 "SOURCE_DATE_EPOCH" \
        "SOURCE_DATE_EPOCH=x tidewicker-report --place 'Sandy Hook' --date 2026-07-04 --format ics"
      ;;
    tidewicker-serve)
      sources=(tools/serve tools/front_end)
      # Stopped once it says where it listens (an address of its own choice;
      # 30 seconds at most).
      expect tidewicker-serve 0 "SIGTERM" "tidewicker-serve --listen 127.0.0.1:0 2>server.log & \
        for i in \$(seq 300); do grep -q listening server.log && break; sleep 0.1; done; kill -TERM \$!; wait \$!"
      expect tidewicker-serve 0 "--help" "tidewicker-serve --help"
      expect tidewicker-serve 1 "--help" "tidewicker-serve --version >/dev/full"
      expect tidewicker-serve 1 "listened on" "tidewicker-serve --listen 192.0.2.1:8080"
      expect tidewicker-serve 2 "malformed argument" "tidewicker-serve --listen 127.0.0.1:port"
      expect tidewicker-serve 2 "profile that cannot be read" "tidewicker-serve --profile missing.fil"
      expect tidewicker-serve 2 "SOURCE_DATE_EPOCH" "SOURCE_DATE_EPOCH=x tidewicker-serve --listen 127.0.0.1:0"
      ;;
    *)
      echo "NOTE: no ways to end are listed for $program here; the EXIT STATUS of its page was not checked" >&2
      continue ;;
  esac
  page=$source_dir/packaging/man/$program.1.scd
  listed=$(page_items "$page" | awk '{ print $1 }' | sort -un)
  found=$( (tr ' ' '\n' <<<"${produced[$program]}"; statuses_in_sources "${sources[@]}") | grep . | sort -un)
  [ "$listed" = "$found" ] ||
    fail "the page of $program lists the exit statuses $(tr '\n' ' ' <<<"$listed")but the program ends with" \
         "$(tr '\n' ' ' <<<"$found")(the cases above and the sources of ${sources[*]})"
  echo "$program: exit statuses $(tr '\n' ' ' <<<"$found")as its page lists them"
done
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
