#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building and testing Tidewicker need.
# Safe to run again: packages already installed are left alone.
set -euo pipefail

packages=(
  cmake make g++ pkg-config          # compiler and build
  libgtest-dev libgmock-dev          # unit tests
  libbenchmark-dev                   # benchmarks
  libdeflate-dev                     # compressing the chart's PNG images
  libpng-dev                         # the icon at build time; tests read the PNG images back
  zlib1g-dev                         # reading compressed console fonts at build time
  libsdl2-dev libx11-dev             # the window back end (Xlib for its X error handler)
  libncurses-dev                     # the terminal back end
  libcli11-dev nlohmann-json3-dev    # the batch tool's options and JSON output
  tzdata                             # zone data: the US Eastern rules of every year with TZ unset, and TZ=Area/City
  hershey-fonts-data                 # stroked fonts of the chart
  console-data                       # the PC's 8 x 8 and 8 x 16 character glyphs
  clang libclang-rt-14-dev           # fuzz targets (libFuzzer)
  libtsan2                           # the ThreadSanitizer build of the tests on many threads
  xvfb xauth tmux libxtst-dev        # tests that run the window and the terminal for real
  scdoc                              # the manual pages, from packaging/man/*.scd
  dpkg-dev file                      # the Debian packages: dpkg-buildflags, dpkg-shlibdeps (their Depends)
  lintian                            # ... checked as Debian checks its packages
  man-db groff-base                  # the install tests render the manual pages
  desktop-file-utils bash-completion # ... validate the desktop entry and load the completion
  libical-dev                        # tests read tidewicker-report's iCalendar back with libical
  libcsv-dev                         # tests read its CSV back with libcsv (an RFC 4180 parser)
  liberfa-dev                        # ERFA: the Sun of the moon phases' instants (its Earth ephemeris)
  libcpp-httplib-dev                 # tidewicker-serve's HTTP (cpp-httplib)
  chromium chromium-driver python3-selenium  # tidewicker-serve's tests in a real, headless browser
  python3-icalendar                  # ... which read its calendar back with python3-icalendar
  wrk apache2-utils                  # bench/serve_load.sh: the server under load (wrk, ab)
  libcairo2-dev                      # the vector chart drawn as scaled PNG pictures (the cairo module)
  libdeflate-dev                     # ... their checksums
  libxml2-utils librsvg2-bin         # tests read the SVG back with xmllint and rsvg-convert
  poppler-utils                      # ... and the PDF with pdfinfo, pdftoppm and pdftotext
  libcups2-dev                       # the system's printers (the libcups module)
  cups cups-filters                  # tests run a CUPS scheduler of their own, its PDF filter
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
