#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian packages tidewicker_VERSION_ARCH.deb (the programs, the
# terminal display, the manual pages and completion) and
# tidewicker-window_VERSION_ARCH.deb (the window display, the desktop entry
# and its icons): a Release build of the programs alone with Debian's build
# flags (-DTIDEWICKER_PACKAGE_BUILD=ON) in build-package/ (or the directory
# given), then `cpack -G DEB` there.  Prints the packages' paths; install
# them with
#   sudo apt-get install ./build-package/tidewicker_*.deb ./build-package/tidewicker-window_*.deb
#
# The same source gives the same bytes in any directory, on any day, with any
# umask: file times are the newest changelog entry's date (SOURCE_DATE_EPOCH,
# unless set).
#   TIDEWICKER_PACKAGE_JOBS  parallel build jobs (default: the processors)
#   TIDEWICKER_SKIP_SETUP=1  do not run scripts/setup.sh first
set -euo pipefail
cd "$(dirname "$0")/.."
# As in Debian's own package builds: cpack gives the members of a package
# the modes its files were made with.
umask 022
[ "${TIDEWICKER_SKIP_SETUP:-}" = 1 ] || bash scripts/setup.sh
build=${1:-build-package}
jobs=${TIDEWICKER_PACKAGE_JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIDEWICKER_PACKAGE_BUILD=ON \
  -DTIDEWICKER_TESTS=OFF -DTIDEWICKER_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tidewicker_*.deb "$build"/tidewicker-window_*.deb
