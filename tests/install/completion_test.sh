#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The bash completion of the Tidewicker programs, against the built programs
# (their --help is what it reads).
#
#   completion_test.sh COMPLETION_SCRIPT BUILD_DIR
set -euo pipefail
script=$1 build=$2
# shellcheck source=packaging/completion/tidewicker.bash
source "$script"
chart=$build/tidewicker-chart main=$build/tidewicker
files=$(mktemp -d "${TMPDIR:-/tmp}/tidewicker-completion-test.XXXXXX")
trap 'rm -rf "$files"' EXIT
touch "$files/chart.png" "$files/chart.json" "$files/other.txt"

failures=0
# expect "WORD WORD ... ^ CURRENT" "COMPLETIONS": the words typed so far,
# the last one being completed, and the completions expected in any order.
expect() {
  local -a words
  read -ra words <<<"$1"
  local want=$2
  COMP_WORDS=("${words[@]}")
  # An empty word being completed is written as "".
  [ "${COMP_WORDS[-1]}" = '""' ] && COMP_WORDS[-1]=
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tidewicker_complete
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | grep . | sort | tr '\n' ' ' || true)
  want=$(tr ' ' '\n' <<<"$want" | grep . | sort | tr '\n' ' ' || true)
  if [ "$got" != "$want" ]; then
    echo "FAIL: ${COMP_WORDS[*]/#$build\//} completes to \"$got\", not \"$want\"" >&2
    failures=$((failures + 1))
  fi
}

all_chart_options=$("$chart" --help | grep -oE '^ +(-[a-z],)?--[a-z]+' | tr -d ' ' | tr ',' '\n' | tr '\n' ' ')
expect "$chart --vi" "--view"
expect "$chart --view \"\"" "tide species plain"
expect "$chart --view s" "species"
expect "$chart --view = \"\"" "tide species plain"
expect "$chart --view = p" "plain"
expect "$chart --height \"\"" "480 350 200"
expect "$chart --year \"\"" "now"
expect "$chart --date \"\"" "today tomorrow sun mon tue wed thu fri sat"
expect "$chart --date t" "today tomorrow tue thu"
expect "$chart --place \"\"" ""
expect "$chart --png $files/ch" "$files/chart.png $files/chart.json"
expect "$chart --json = $files/o" "$files/other.txt"
expect "$chart --date 06-21 \"\"" "$all_chart_options"
expect "$chart --h" "--help --height"
expect "$main --y" "--year"
expect "$main --year n" "now"
expect "$main --display \"\"" "window terminal headless"
# A word that is no option's value and no option: nothing.
expect "$chart --date 06-21 x" ""

[ "$(complete -p tidewicker-chart)" = "complete -F _tidewicker_complete tidewicker-chart" ] ||
  { echo "FAIL: the script does not register tidewicker-chart: $(complete -p tidewicker-chart)" >&2; failures=$((failures + 1)); }
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "the completion offers option names, the values --help lists, and file names for FILE"
