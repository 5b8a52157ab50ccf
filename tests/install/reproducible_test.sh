#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages are reproducible and lintian-clean: the source tree is
# copied twice, into directories of different names and depths, and each copy
# builds the packages as scripts/package.sh does, one after the other (so at
# different times), the second with its build directory outside its source,
# another umask, time zone and locale.  The two builds must give the same
# bytes, package for package; lintian (-E -I --pedantic) must report nothing
# of them but what the packages' overrides explain.
#
#   reproducible_test.sh SOURCE_DIR JOBS
#
# Skips (status 77) when the Debian tools that build the packages are
# missing.  Writes only below a temporary directory of its own.
set -euo pipefail
source_dir=$(realpath "$1") jobs=$2
for tool in cmake cpack dpkg-deb dpkg-buildflags dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tidewicker-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT  # the two builds take room: a test broken off removes them too
trap 'exit 143' TERM
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# copy_source TO: the source tree as it stands (tracked files and new ones
# that git does not ignore), without any build directory.
copy_source() {
  mkdir -p "$1"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
       while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
       tar --null -T - -cf -) | tar -C "$1" -xf -
  else
    (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -C "$1" -xf -
  fi
}

# build NAME SOURCE BUILD_DIR UMASK VARIABLE=VALUE...: scripts/package.sh in
# SOURCE with that umask and environment, its packages left in BUILD_DIR.
# SOURCE_DATE_EPOCH is unset: the packages' date is the changelog's.
build() {
  local name=$1 source=$2 build_dir=$3 mask=$4
  shift 4
  if ! (cd "$source" && umask "$mask" &&
        env -u SOURCE_DATE_EPOCH "$@" TIDEWICKER_SKIP_SETUP=1 TIDEWICKER_PACKAGE_JOBS="$jobs" \
          bash scripts/package.sh "$build_dir") >"$scratch/$name.log" 2>&1; then
    tail -n 40 "$scratch/$name.log"
    echo "FAIL: the $name package build failed" >&2
    exit 1
  fi
}

first=$scratch/a/tidewicker
second=$scratch/second-place/source-of-tidewicker-1
copy_source "$first"
build first "$first" build-package 022 TZ=UTC LC_ALL=C.UTF-8
sleep 1  # the second copy's files are younger
copy_source "$second"
build second "$second" "$scratch/second-place/out/build" 002 TZ=Pacific/Kiritimati LC_ALL=C

# explain_difference A B: what differs between two packages.
explain_difference() {
  local a=$1 b=$2 where=$scratch/differ
  rm -rf "$where" && mkdir -p "$where/a" "$where/b"
  diff <(ar tv "$a") <(ar tv "$b") || true
  diff <(dpkg-deb --info "$a") <(dpkg-deb --info "$b") | head -n 20 || true
  diff <(dpkg-deb --contents "$a") <(dpkg-deb --contents "$b") | head -n 20 || true
  dpkg-deb -R "$a" "$where/a" && dpkg-deb -R "$b" "$where/b"
  diff -rq "$where/a" "$where/b" | head -n 20 || true
}

cd "$scratch"
packages=$(cd "$first/build-package" && ls -- *.deb)
[ "$(wc -w <<<"$packages")" = 2 ] || fail "the build made $(tr '\n' ' ' <<<"$packages")rather than two packages"
for package in $packages; do
  other=$scratch/second-place/out/build/$package
  if [ ! -f "$other" ]; then
    fail "the second build made no $package"
  elif ! cmp -s "$first/build-package/$package" "$other"; then
    fail "$package differs between the two builds:"
    explain_difference "$first/build-package/$package" "$other" >&2
  else
    echo "$package: $(stat -c %s "$other") bytes, the same from both builds ($(sha256sum <"$other" | cut -c1-16))"
  fi
done

if command -v lintian >/dev/null; then
  # Only lintian's complaints: a run as root is warned about on its own line.
  (cd "$first/build-package" && lintian -E -I --pedantic $packages) >"$scratch/lintian" 2>&1 || true
  complaints=$(grep -v '^running with root privileges is not recommended!$' "$scratch/lintian" || true)
  if [ -n "$complaints" ]; then
    fail "lintian -E -I --pedantic reports:"$'\n'"$complaints"
  else
    echo "lintian -E -I --pedantic: nothing to report"
  fi
else
  echo "NOTE: lintian is missing (scripts/setup.sh installs it); the packages were not checked with it" >&2
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
