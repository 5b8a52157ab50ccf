#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Gives every source file of the project the line that names its licence,
# "SPDX-License-Identifier: GPL-2.0-or-later", as a comment of its own
# language at its top (after a "#!" line).  A file that names a licence in
# its first lines already is left as it is, so the script may be run again
# at any time, after a merge say; it prints the files it changed.
#
#   scripts/add_spdx_lines.sh [FILE...]     (default: every file git tracks)
#
# Source files: C++ (.cpp, .h, .hpp, .cc, .c), CMake (CMakeLists.txt,
# .cmake), shell (.sh, .bash, .ci/run and the top folder's run.sh and
# test.sh), Python and JavaScript (.py, .js, .mjs).  Data, documentation,
# pictures and test fixtures carry no such line: packaging/copyright gives
# their terms.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly LICENCE="SPDX-License-Identifier: GPL-2.0-or-later"

# The comment that starts a line in FILE's language; nothing for a file
# that is not source.
comment_of() {
  case $1 in
    *.cpp | *.h | *.hpp | *.cc | *.c | *.js | *.mjs) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.bash | *.py | .ci/run) echo "#" ;;
    *) ;;
  esac
}

add_line() {
  local file=$1 comment
  comment=$(comment_of "$file")
  [ -n "$comment" ] && [ -f "$file" ] && [ ! -L "$file" ] || return 0
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier:' && return 0
  local line="$comment $LICENCE" copy
  copy=$(mktemp "$file.spdx.XXXXXX")
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; printf '%s\n' "$line"; tail -n +2 "$file"; } >"$copy"
  else
    { printf '%s\n' "$line"; cat "$file"; } >"$copy"
  fi
  chmod --reference="$file" "$copy"
  mv "$copy" "$file"
  echo "$file"
}

if [ "$#" -gt 0 ]; then
  for file in "$@"; do add_line "$file"; done
else
  git ls-files -z | while IFS= read -r -d '' file; do add_line "$file"; done
fi
