#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# `cmake --install` into a scratch prefix, then the installed programs run
# from a copy of that prefix with the source and build trees out of reach.
#
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION PROGRAM... -- MODULE...
#
# Reads nothing but the build tree (already built) and writes only below a
# fresh temporary directory: the build tree's own files stay as they are, so
# that other tests can run at the same time.
set -euo pipefail
# shellcheck source=tests/install/installed_programs.sh
source "$(dirname "$(realpath "$0")")/installed_programs.sh"
begin_test install-test "$@"

prefix=$SCRATCH/prefix
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$SCRATCH/install.log" ||
  { cat "$SCRATCH/install.log"; exit 1; }

# bin/ holds the programs and nothing else; nothing lands outside bin/,
# share/, the modules' lib/tidewicker/ and the user unit's lib/systemd/user/.
installed=$(cd "$prefix/bin" && ls)
wanted=$(printf '%s\n' "${PROGRAMS[@]}" | sort)
[ "$installed" = "$wanted" ] || fail "bin/ holds $(tr '\n' ' ' <<<"$installed")rather than $(tr '\n' ' ' <<<"$wanted")"
stray=$(cd "$prefix" && find . -mindepth 1 -maxdepth 1 ! -name bin ! -name share ! -name lib; \
        [ ! -d lib ] || find lib -mindepth 1 -maxdepth 1 ! -name tidewicker ! -name systemd; \
        [ ! -d lib/systemd ] || find lib/systemd -mindepth 1 ! -path lib/systemd/user ! -path lib/systemd/user/tidewicker-serve.service)
[ -z "$stray" ] || fail "installed outside bin/, share/ and lib/tidewicker/: $stray"
for program in "${PROGRAMS[@]}"; do
  if readelf -d "$prefix/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
    fail "$program keeps a library search path: $(readelf -d "$prefix/bin/$program" | grep -E 'RPATH|RUNPATH')"
  fi
done

[[ " ${PROGRAMS[*]} " != *" tidewicker-serve "* ]] ||
  check_user_unit "$prefix/lib/systemd/user/tidewicker-serve.service" "$prefix/bin"

# The programs from a copy in another place: an installed tree may be moved.
cp -a "$prefix" "$SCRATCH/moved"
check_programs "$SCRATCH/moved/bin"
check_modules "$SCRATCH/moved/bin"
check_share "$SCRATCH/moved/share"
check_desktop_launch "$SCRATCH/moved/share" "$SCRATCH/moved/bin"
# The licence's whole text beside the README.
cmp -s "$SOURCE_DIR/LICENSE" "$SCRATCH/moved/share/doc/tidewicker/LICENSE" ||
  fail "cmake --install put no LICENSE (the GPL's text) in share/doc/tidewicker/"
finish
echo "installed ${PROGRAMS[*]} into a scratch prefix; run from a copy of it" \
     "${HIDE:+with the source and build trees hidden}, they do what the build tree's programs do"
