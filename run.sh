#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Tidewicker's programs (tidewicker and the batch programs beside it)
# and starts tidewicker (in a window when a display is reachable, otherwise
# in this terminal).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tidewicker-programs -j"$(nproc)" >/dev/null
exec ./build/tidewicker "$@"
