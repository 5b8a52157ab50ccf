#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package: `cpack -G DEB` from the build directory, inspected with
# dpkg-deb --info and --contents, unpacked into a scratch root (dpkg -x, not
# installed on the system), and its programs run from there with the source
# and build trees out of reach.
#
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION PROGRAM... -- MODULE...
#
# cpack first brings the build tree up to date (its preinstall step), so
# CTest runs this test on its own (RUN_SERIAL); the package and its staging
# tree go to a fresh temporary directory.
set -euo pipefail
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-architecture dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
# shellcheck source=tests/install/installed_programs.sh
source "$(dirname "$(realpath "$0")")/installed_programs.sh"
begin_test package-test "$@"

(cd "$BUILD_DIR" && cpack -G DEB -B "$SCRATCH/out") >"$SCRATCH/cpack.log" 2>&1 ||
  { cat "$SCRATCH/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$SCRATCH/out/tidewicker_${VERSION}_$arch.deb
[ -f "$deb" ] || { fail "cpack made no $(basename "$deb"): $(ls "$SCRATCH/out")"; finish; }

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tidewicker ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version), not $VERSION"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer is no \"Name <address>\": $(field Maintainer)"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "Description has no long description: $description"
! grep -qE '^.{81,}' <<<"$description" || fail "Description has lines longer than 80 characters"
dpkg-deb --info "$deb" >"$SCRATCH/info" || fail "dpkg-deb --info fails"

# Depends: the package of every library that a packaged program (or module)
# needs, as dpkg-shlibdeps found them.
dpkg-deb --contents "$deb" >"$SCRATCH/contents"
root=$SCRATCH/root
dpkg -x "$deb" "$root"
depends=$(field Depends)
depended=$(sed -E 's/ *\([^)]*\)//g; s/ *[,|] */\n/g' <<<"$depends")
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
while read -r elf; do
  for library in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | sed 's/[:,].*//') || true
    if [ -z "$owner" ]; then
      fail "no installed package holds $library, which $(basename "$elf") needs"
    elif ! grep -qFx "$owner" <<<"$depended"; then
      fail "Depends ($depends) does not name $owner, which holds $library for $(basename "$elf")"
    fi
  done
done < <(find "$root" -type f \( -path '*/bin/*' -o -name '*.so*' \))

# The contents: owned by root, programs executable and stripped.
for program in "${PROGRAMS[@]}"; do
  grep -qE "^-rwxr-xr-x root/root .* \./usr/bin/$program$" "$SCRATCH/contents" ||
    fail "the package holds no ./usr/bin/$program, executable and owned by root"
  ! readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info' || fail "/usr/bin/$program is not stripped"
  for path in "usr/share/man/man1/$program.1.gz" "usr/share/bash-completion/completions/$program"; do
    grep -qE " \./$path$" "$SCRATCH/contents" || fail "the package holds no /$path"
  done
done
for module in "${MODULES[@]}"; do
  grep -qE "^-rw-r--r-- root/root .* \./usr/lib/tidewicker/$module$" "$SCRATCH/contents" ||
    fail "the package holds no ./usr/lib/tidewicker/$module, readable and owned by root"
  ! readelf -S "$root/usr/lib/tidewicker/$module" 2>/dev/null | grep -q '\.debug_info' ||
    fail "/usr/lib/tidewicker/$module is not stripped"
done
for path in usr/share/applications/tidewicker.desktop usr/share/icons/hicolor/256x256/apps/tidewicker.png \
            usr/share/icons/hicolor/48x48/apps/tidewicker.png usr/share/icons/hicolor/scalable/apps/tidewicker.svg \
            usr/share/doc/tidewicker/copyright; do
  grep -qE " \./$path$" "$SCRATCH/contents" || fail "the package holds no /$path"
done
! grep -vE ' root/root ' "$SCRATCH/contents" | grep -q . || fail "files not owned by root/root: $(grep -vE ' root/root ' "$SCRATCH/contents")"
! grep -qE ' \./(usr/local|usr/lib/debug|usr/include)' "$SCRATCH/contents" || fail "the package holds files of a build, not of a program"

# The changelog's newest entry is this version.
changelog=$root/usr/share/doc/tidewicker/changelog.gz
if [ ! -f "$changelog" ]; then
  fail "the package holds no /usr/share/doc/tidewicker/changelog.gz"
else
  zcat "$changelog" >"$SCRATCH/changelog"
  logged=$(dpkg-parsechangelog -l "$SCRATCH/changelog" -S Version 2>&1) || true
  [ "$logged" = "$VERSION" ] ||
    fail "the changelog's newest entry is version $logged, not $VERSION: add an entry to packaging/changelog"
fi

# The user unit starts /usr/bin/tidewicker-serve: verified as a copy that
# names the unpacked program instead.
if [[ " ${PROGRAMS[*]} " == *" tidewicker-serve "* ]]; then
  unit=usr/lib/systemd/user/tidewicker-serve.service
  grep -qE "^-rw-r--r-- root/root .* \./$unit$" "$SCRATCH/contents" || fail "the package holds no /$unit, readable and owned by root"
  grep -qx "ExecStart=/usr/bin/tidewicker-serve" "$root/$unit" 2>/dev/null ||
    fail "/$unit does not start /usr/bin/tidewicker-serve"
  mkdir -p "$SCRATCH/unit"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$root/$unit" >"$SCRATCH/unit/tidewicker-serve.service"
  check_user_unit "$SCRATCH/unit/tidewicker-serve.service" "$root/usr/bin"
fi

# The unpacked programs, from their scratch root.
check_programs "$root/usr/bin"
check_modules "$root/usr/bin"
check_share "$root/usr/share"
check_desktop_launch "$root/usr/share" "$root/usr/bin"
# The licence in Debian's machine-readable copyright file, which points to
# the system's copy of its text instead of a LICENSE of its own.
copyright=$root/usr/share/doc/tidewicker/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-2+' "$copyright" || fail "the copyright file names no GPL-2+ licence"
[ ! -e "$root/usr/share/doc/tidewicker/LICENSE" ] || fail "the package holds a LICENSE besides its copyright file"
finish
echo "$(basename "$deb"): Depends $depends; ${#PROGRAMS[@]} programs, their pages, completion, desktop entry," \
     "icons and documentation; unpacked, the programs run ${HIDE:+with the source and build trees hidden}"
