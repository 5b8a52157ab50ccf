#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package tidewicker_VERSION_ARCH.deb: a Release build of
# the programs alone in build-package/ (or the directory given), then
# `cpack -G DEB` there.  Prints the package's path; install it with
#   sudo apt-get install ./build-package/tidewicker_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${1:-build-package}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIDEWICKER_TESTS=OFF -DTIDEWICKER_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tidewicker_*.deb
