#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages tidewicker and tidewicker-window: `cpack -G DEB` from
# the build directory, inspected with dpkg-deb --field and --contents, held
# against `cmake --install`, unpacked into a scratch root (dpkg -x, not
# installed on the system), and their programs run from there with the
# source and build trees out of reach.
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
base=$SCRATCH/out/tidewicker_${VERSION}_$arch.deb
window=$SCRATCH/out/tidewicker-window_${VERSION}_$arch.deb
made=$(cd "$SCRATCH/out" && ls -- *.deb | tr '\n' ' ')
[ "$made" = "$(basename "$window") $(basename "$base") " ] ||
  { fail "cpack made $made, not $(basename "$base") and $(basename "$window")"; finish; }

# The control fields of each package.
field() { dpkg-deb --field "$1" "$2"; }
for deb in "$base" "$window"; do
  name=$(basename "$deb" | sed 's/_.*//')
  [ "$(field "$deb" Package)" = "$name" ] || fail "$name: Package: $(field "$deb" Package)"
  [ "$(field "$deb" Version)" = "$VERSION" ] || fail "$name: Version: $(field "$deb" Version), not $VERSION"
  [ "$(field "$deb" Architecture)" = "$arch" ] || fail "$name: Architecture: $(field "$deb" Architecture)"
  [ "$(field "$deb" Section)" = science ] || fail "$name: Section: $(field "$deb" Section)"
  [[ $(field "$deb" Maintainer) =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] ||
    fail "$name: Maintainer is no \"Name <address>\": $(field "$deb" Maintainer)"
  description=$(field "$deb" Description)
  [ "$(wc -l <<<"$description")" -ge 3 ] || fail "$name: Description has no long description: $description"
  ! grep -qE '^.{81,}' <<<"$description" || fail "$name: Description has lines longer than 80 characters"
  # No maintainer scripts: the modules are private to the programs, so
  # nothing calls ldconfig.
  scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -vxE '|control|md5sums' || true)
  [ -z "$scripts" ] || fail "$name has maintainer scripts or other control files: $(tr '\n' ' ' <<<"$scripts")"
done
# Every program is named in the description of the package that holds it.
for program in "${PROGRAMS[@]}"; do
  grep -qw -- "$program" <<<"$(field "$base" Description)" ||
    fail "the Description of tidewicker does not name $program"
done
# The terminal and the batch programs come without the window's libraries;
# the window comes with exactly this version of the programs.
base_depends=$(field "$base" Depends) window_depends=$(field "$window" Depends)
! grep -qiE 'sdl|x11|xcb|wayland' <<<"$base_depends" || fail "tidewicker depends on the window's libraries: $base_depends"
[[ ", $window_depends, " == *", tidewicker (= $VERSION), "* ]] ||
  fail "tidewicker-window does not depend on tidewicker (= $VERSION): $window_depends"
[[ ", $(field "$base" Suggests), " == *", tidewicker-window, "* ]] || fail "tidewicker does not suggest tidewicker-window"

# Depends: the package of every library that a packaged program (or module)
# needs, as dpkg-shlibdeps found them, in the package that holds it.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
root=$SCRATCH/root
for deb in "$base" "$window"; do
  name=$(basename "$deb" | sed 's/_.*//')
  dpkg-deb --contents "$deb" >"$SCRATCH/contents-$name"
  dpkg -x "$deb" "$SCRATCH/root-$name"
  dpkg -x "$deb" "$root"
  depends=$(field "$deb" Depends)
  depended=$(sed -E 's/ *\([^)]*\)//g; s/ *[,|] */\n/g' <<<"$depends")
  while read -r elf; do
    for library in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | sed 's/[:,].*//') || true
      if [ -z "$owner" ]; then
        fail "no installed package holds $library, which $(basename "$elf") needs"
      elif ! grep -qFx "$owner" <<<"$depended"; then
        fail "the Depends of $name ($depends) do not name $owner, which holds $library for $(basename "$elf")"
      fi
    done
    readelf -S "$elf" | grep -q '\.debug_info' && fail "${elf#"$SCRATCH/root-$name"} is not stripped"
    readelf -S "$elf" | grep -q '\.comment' && fail "${elf#"$SCRATCH/root-$name"} keeps its .comment section"
  done < <(find "$SCRATCH/root-$name" -type f \( -path '*/bin/*' -o -name '*.so*' \))
done
cat "$SCRATCH/contents-tidewicker" "$SCRATCH/contents-tidewicker-window" >"$SCRATCH/contents"

# Each package holds what `cmake --install` installs of its component, and
# the two together all it installs but the licence's text (the copyright
# file points to the system's copy); every file is owned by root.
files_of() { grep -v '^d' "$1" | sed -E 's|.* \./||; s| -> .*||' | sort; }
installed_files() {  # installed_files COMPONENT|all
  local into=$SCRATCH/installed-$1 component=()
  [ "$1" = all ] || component=(--component "$1")
  DESTDIR=$into cmake --install "$BUILD_DIR" --prefix /usr "${component[@]}" >"$SCRATCH/install.log" ||
    { cat "$SCRATCH/install.log" >&2; return 1; }
  (cd "$into" && find . ! -type d | sed 's|^\./||' | sort)
}
for component in tidewicker:tidewicker window:tidewicker-window; do
  package=${component#*:}
  difference=$(diff <(files_of "$SCRATCH/contents-$package") <(installed_files "${component%%:*}")) ||
    fail "the package $package does not hold what cmake --install installs of ${component%%:*}:"$'\n'"$difference"
done
packaged=$(files_of "$SCRATCH/contents")
[ "$packaged" = "$(sort -u <<<"$packaged")" ] ||
  fail "files in both packages: $(sort <<<"$packaged" | uniq -d | tr '\n' ' ')"
unpackaged=$(comm -13 <(sort -u <<<"$packaged") <(installed_files all) | tr '\n' ' ')
[ "$unpackaged" = "usr/share/doc/tidewicker/LICENSE " ] ||
  fail "cmake --install installs files that no package holds: $unpackaged(only the LICENSE is left out)"
! grep -vE ' root/root ' "$SCRATCH/contents" | grep -q . || fail "files not owned by root/root: $(grep -vE ' root/root ' "$SCRATCH/contents")"
! grep -qE ' \./(usr/local|usr/lib/debug|usr/include)' "$SCRATCH/contents" || fail "the packages hold files of a build, not of a program"

# Which package holds what: the window's module, desktop entry and icons in
# tidewicker-window, the rest in tidewicker.
holds() {  # holds PACKAGE MODE PATH
  grep -qE "^$2 root/root .* \./$3$" "$SCRATCH/contents-$1" || fail "the package $1 holds no ./$3 of mode $2"
}
for program in "${PROGRAMS[@]}"; do
  holds tidewicker -rwxr-xr-x "usr/bin/$program"
  holds tidewicker -rw-r--r-- "usr/share/man/man1/$program.1.gz"
  holds tidewicker -rw-r--r-- "usr/share/bash-completion/completions/$program"
done
for module in "${MODULES[@]}"; do
  if [ "$module" = tidewicker-window.so ]; then
    holds tidewicker-window -rw-r--r-- "usr/lib/tidewicker/$module"
  else
    holds tidewicker -rw-r--r-- "usr/lib/tidewicker/$module"
  fi
done
for path in usr/share/applications/tidewicker.desktop usr/share/icons/hicolor/256x256/apps/tidewicker.png \
            usr/share/icons/hicolor/48x48/apps/tidewicker.png usr/share/icons/hicolor/scalable/apps/tidewicker.svg; do
  holds tidewicker-window -rw-r--r-- "$path"
done
for path in README.md.gz data/README.md.gz images/chart-vga.png; do
  holds tidewicker -rw-r--r-- "usr/share/doc/tidewicker/$path"
done

# Each package's copyright and changelog, whose newest entry is this version.
for name in tidewicker tidewicker-window; do
  holds "$name" -rw-r--r-- "usr/share/doc/$name/copyright"
  changelog=$root/usr/share/doc/$name/changelog.gz
  if [ -f "$changelog" ]; then
    zcat "$changelog" >"$SCRATCH/changelog"
    logged=$(dpkg-parsechangelog -l "$SCRATCH/changelog" -S Version 2>&1) || true
    [ "$logged" = "$VERSION" ] ||
      fail "the changelog's newest entry is version $logged, not $VERSION: add an entry to packaging/changelog"
  else
    fail "the package $name holds no /usr/share/doc/$name/changelog.gz"
  fi
done

# The user unit starts /usr/bin/tidewicker-serve: verified as a copy that
# names the unpacked program instead.
if [[ " ${PROGRAMS[*]} " == *" tidewicker-serve "* ]]; then
  unit=usr/lib/systemd/user/tidewicker-serve.service
  holds tidewicker -rw-r--r-- "$unit"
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
echo "$(basename "$base"): Depends $base_depends; $(basename "$window"): Depends $window_depends;" \
     "${#PROGRAMS[@]} programs, their pages, completion, desktop entry, icons and documentation;" \
     "unpacked, the programs run ${HIDE:+with the source and build trees hidden}"
