#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A program's manual page against its --help, and the page as man shows it.
#
#   manual_test.sh PROGRAM SOURCE PAGE [INSTALLED_PROGRAM...]
#
# PROGRAM is the built program, SOURCE its page's source (packaging/man/
# NAME.1.scd), PAGE the roff the build made of it, INSTALLED_PROGRAM the
# names of all the programs installed.  Checks:
#   - the option names of --help are the terms of the page's OPTIONS section,
#     and the variable names of --help's "Environment:" list the terms of its
#     ENVIRONMENT section (TIDEWICKER_LPT1..3 and TIDEWICKER_LPT1 count as
#     the same name).  Only names are compared, never the prose;
#   - groff and man render the page without a single warning, and lexgrog
#     finds its NAME line (what whatis and apropos read);
#   - the page has the sections a user looks for, and its SEE ALSO names
#     every other installed program.
set -euo pipefail
program=$1 source=$2 page=$3
shift 3
name=$(basename "$program")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
[ -f "$page" ] || { echo "FAIL: the build made no $page" >&2; exit 1; }

# Names of --help: the option names at the head of its option lines, and the
# first word of each line of its "Environment:" list.
help=$("$program" --help)
help_options=$(awk '
  /^ +-/ {
    head = $0; sub(/^ +/, "", head); sub(/  .*/, "", head)
    n = split(head, words, /[ ,]+/)
    for (i = 1; i <= n; i++) if (words[i] ~ /^--?[A-Za-z0-9]/) print words[i]
  }' <<<"$help" | sort -u)
help_variables=$(awk '
  /^Environment:/ { inside = 1; next }
  inside && /^[^ ]/ { inside = 0 }
  inside && /^  [A-Z]/ { print $1 }' <<<"$help" | sed -E 's/[0-9.]+$//' | sort -u)

# Names of the page: the bold words (*--name*) of the term lines of a section.
section_terms() {
  awk -v section="$1" '
    /^# / { inside = ($0 == "# " section); next }
    inside && /^\*/' "$source" | grep -oE '\*[^* ]+\*' | tr -d '*'
}
page_options=$(section_terms OPTIONS | grep -E '^--?[A-Za-z0-9]' | sort -u || true)
page_variables=$(section_terms ENVIRONMENT | grep -E '^[A-Z][A-Z0-9_]*$' | sed -E 's/[0-9.]+$//' | sort -u || true)

compare() {
  local what=$1 from_help=$2 from_page=$3
  local only_help only_page
  only_help=$(comm -23 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page") | grep . || true)
  only_page=$(comm -13 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page") | grep . || true)
  [ -z "$only_help" ] ||
    fail "$name --help lists $what that $source does not: $(tr '\n' ' ' <<<"$only_help")(add them to the page)"
  [ -z "$only_page" ] ||
    fail "$source lists $what that $name --help does not: $(tr '\n' ' ' <<<"$only_page")"
}
[ -n "$help_options" ] || fail "$name --help shows no options"
compare options "$help_options" "$page_options"
compare "environment variables" "$help_variables" "$page_variables"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -qx "# $section" "$source" || fail "$source has no $section section"
done
see_also=$(awk '/^# / { inside = ($0 == "# SEE ALSO"); next } inside' "$source")
for other in "$@"; do
  [ "$other" = "$name" ] || grep -qF "*$other*(1)" <<<"$see_also" || fail "$source does not name $other(1) in SEE ALSO"
done

# Rendering: every warning groff knows, and man's own pipeline.
warnings=$(groff -ww -man -z "$page" 2>&1 || true)
[ -z "$warnings" ] || fail "groff warns about $page: $warnings"
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "man warns about $page: $warnings"
whatis_line=$(lexgrog "$page" || true)
[[ $whatis_line == *"\"$name - "* ]] || fail "lexgrog finds no NAME line in $page: $whatis_line"
if grep -qP '[^\x00-\x7F]' "$page"; then
  fail "$page holds characters outside ASCII, which man may not show: $(grep -nP '[^\x00-\x7F]' "$page" | head -3)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "$name: the page lists the $(wc -l <<<"$help_options") options and $(grep -c . <<<"$help_variables" || true) environment variables of --help, and renders without warnings"
