# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Sourced by install_test.sh and package_test.sh: runs installed programs
# with the source and build trees out of reach, and compares what they make
# with what the programs of the build tree make.
#
# The caller starts with begin_test NAME SOURCE_DIR BUILD_DIR VERSION
# PROGRAM... [-- MODULE...], which sets SOURCE_DIR, BUILD_DIR, VERSION,
# PROGRAMS, MODULES (the modules' file names) and SCRATCH (a fresh
# directory outside both trees, removed at the end).

begin_test() {
  local name=$1
  SOURCE_DIR=$(realpath "$2") BUILD_DIR=$(realpath "$3") VERSION=$4
  shift 4
  PROGRAMS=() MODULES=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do PROGRAMS+=("$1"); shift; done
  [ $# -eq 0 ] || { shift; MODULES=("$@"); }
  SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tidewicker-$name.XXXXXX")
  trap 'rm -rf "$SCRATCH"' EXIT
  setup_hiding
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
}

# HIDE: the command that runs its arguments in a mount namespace of their
# own, where the trees can be covered without touching anyone else's view
# (root may make one; others may through a user namespace).  Empty when
# neither works here: the programs then run from their copy with the trees
# still in place, and the test says so.
setup_hiding() {
  HIDE=()
  local candidate
  for candidate in "unshare --mount --propagation private" \
                   "unshare --map-root-user --mount --propagation private"; do
    # shellcheck disable=SC2086  # the words of the candidate command
    if $candidate sh -c "mount -t tmpfs tidewicker-hidden '$SCRATCH'" 2>/dev/null; then
      read -ra HIDE <<<"$candidate"
      break
    fi
  done
  case "$SCRATCH/" in
    "$SOURCE_DIR"/* | "$BUILD_DIR"/*)
      echo "the scratch directory $SCRATCH lies in the source or build tree; set TMPDIR elsewhere" >&2
      exit 1 ;;
  esac
  if [ ${#HIDE[@]} -eq 0 ]; then
    echo "NOTE: no mount namespace can be made here (unshare); the installed programs run from their copy," \
         "but the source and build trees stay reachable" >&2
  fi
}

# run_hidden COMMAND...: COMMAND with SOURCE_DIR and BUILD_DIR covered by
# empty file systems (when HIDE works), from the directory it is started in.
run_hidden() {
  if [ ${#HIDE[@]} -eq 0 ]; then
    "$@"
    return
  fi
  # shellcheck disable=SC2016  # the script's variables are its own
  "${HIDE[@]}" bash -c '
    here=$1; shift
    while [ "$1" != -- ]; do
      # A tree inside one covered already is gone.
      if [ -d "$1" ]; then mount -t tmpfs tidewicker-hidden "$1" || exit 125; fi
      shift
    done
    shift
    cd "$here" && exec "$@"' hide "$PWD" "$SOURCE_DIR" "$BUILD_DIR" -- "$@"
}

# run_programs BIN OUT: runs the programs found in BIN, by name through PATH,
# in fresh directories under OUT, and keeps what they write and say there.
# Defined for run_hidden's shell too (declare -f).
run_programs() {
  local bin=$1 out=$2 program
  shift 2
  mkdir -p "$out" && cd "$out" || return 1
  export PATH="$bin:/usr/bin:/bin"
  unset TZ TIDEWICKER_DISPLAY TIDEWICKER_SCRIPT
  # The 1994 edition on a clock of its own: the two runs alike on any day.
  export TIDEWICKER_YEAR=1994 TIDEWICKER_NOW=2026-11-03T15:00Z
  for program in "$@"; do
    "$program" --version >"$program.version" 2>&1 || echo "exit status $?" >>"$program.version"
  done
  if [ -x "$bin/tidewicker-chart" ]; then
    mkdir chart && (cd chart && tidewicker-chart --place "Sandy Hook" --date 06-21 --json chart.json \
      --png chart.png --print 46 --out chart.prn >stdout 2>stderr; echo $? >status)
    # The vector pictures; the scaled PNG loads the cairo module from lib/tidewicker/.
    mkdir vector && (cd vector && tidewicker-chart --place "Sandy Hook" --date 06-21 --svg chart.svg \
      --pdf chart.pdf --png chart.png --scale 2 >stdout 2>stderr; echo $? >status)
  fi
  if [ -x "$bin/tidewicker-serve" ]; then
    # The server: its page's own files and an answer, from the installed
    # program, which reads no file to serve them.
    mkdir serve && (cd serve && /usr/bin/python3 -c '
import re, signal, subprocess, sys, urllib.request
server = subprocess.Popen(["tidewicker-serve", "--listen", "127.0.0.1:0"], stderr=subprocess.PIPE, text=True)
line = server.stderr.readline()
port = re.search(r"127\.0\.0\.1:(\d+)/", line).group(1)
for name, path in (("style.css", "/style.css"), ("app.js", "/app.js"), ("favicon.svg", "/favicon.svg"),
                   ("report.json", "/api/report?place=Sandy+Hook&date=2026-07-04")):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=60) as answer, open(name, "wb") as out:
        out.write(answer.read())
server.send_signal(signal.SIGTERM)
server.stderr.read()
sys.exit(server.wait(timeout=60))' >stdout 2>stderr; echo $? >status)
  fi
  if [ -x "$bin/tidewicker" ]; then
    # The main menu, then the chart (the bar starts on it), then Esc keys
    # until the program has quit and written its profile.
    mkdir main && (cd main &&
      printf 'today 06-21\nscreen main.txt\nEnter\npng chart.png\n' |
        TIDEWICKER_DISPLAY=headless tidewicker >stdout 2>stderr; echo $? >status)
  fi
}

# check_programs BIN: runs the programs of BIN with the trees hidden, and
# the build tree's programs as they are, and compares the two.
check_programs() {
  local bin=$1 program
  local expected=$SCRATCH/from-build-tree installed
  installed=$SCRATCH/installed-$(basename "$(dirname "$bin")")-$RANDOM
  if [ ! -d "$expected" ]; then
    mkdir -p "$SCRATCH/build-bin"
    for program in "${PROGRAMS[@]}"; do ln -s "$BUILD_DIR/$program" "$SCRATCH/build-bin/$program"; done
    (run_programs "$SCRATCH/build-bin" "$expected" "${PROGRAMS[@]}")
  fi
  (cd "$SCRATCH" && run_hidden bash -c "$(declare -f run_programs); run_programs \"\$@\"" run \
    "$bin" "$installed" "${PROGRAMS[@]}")

  for program in "${PROGRAMS[@]}"; do
    [ "$(cat "$installed/$program.version")" = "$program $VERSION" ] ||
      fail "$bin/$program --version says \"$(cat "$installed/$program.version")\", not \"$program $VERSION\""
  done
  local difference
  difference=$(diff -r "$expected" "$installed" 2>&1) ||
    fail "the installed programs of $bin do not do what the build tree's do:"$'\n'"$difference"
  [ ! -d "$installed/chart" ] || [ "$(cat "$installed/chart/status")" = 0 ] ||
    fail "installed tidewicker-chart failed: $(cat "$installed/chart/stderr")"
  [ ! -d "$installed/vector" ] || [ "$(cat "$installed/vector/status")" = 0 ] ||
    fail "installed tidewicker-chart failed on the vector pictures: $(cat "$installed/vector/stderr")"
  [ ! -d "$installed/serve" ] || [ "$(cat "$installed/serve/status")" = 0 ] ||
    fail "installed tidewicker-serve failed: $(cat "$installed/serve/stderr")"
  if [ -d "$installed/main" ]; then
    [ "$(cat "$installed/main/status")" = 0 ] || fail "installed tidewicker failed: $(cat "$installed/main/stderr")"
    [ -s "$installed/main/userpro.fil" ] || fail "installed tidewicker wrote no userpro.fil in its directory"
    grep -q "June 21, 1994" "$installed/main/main.txt" || fail "installed tidewicker's main screen is not right"
  fi
}

# check_modules BIN: the modules lie in BIN/../lib/tidewicker/ and nowhere
# else, the programs of BIN map none of the display libraries (SDL, curses,
# X) nor cairo and libcups (their modules'), and the installed program loads its terminal module from
# there, with the trees hidden, on a pseudo-terminal (script(1)); the
# window module is loaded by check_desktop_launch.
check_modules() {
  local bin=$1 program
  local modules=$bin/../lib/tidewicker
  local found wanted
  found=$(cd "$modules" 2>/dev/null && ls)
  wanted=$(printf '%s\n' "${MODULES[@]}" | sort)
  [ "$found" = "$wanted" ] ||
    fail "$(realpath -m "$modules") holds $(tr '\n' ' ' <<<"$found")rather than the modules $(tr '\n' ' ' <<<"$wanted")"
  for program in "${PROGRAMS[@]}"; do
    local display_libraries
    display_libraries=$(ldd "$bin/$program" | grep -oE 'lib(SDL2|ncurses|tinfo|X11|wayland|xcb|dbus|cairo|pixman|cups|gnutls|avahi)[^ ]*' | tr '\n' ' ') || true
    [ -z "$display_libraries" ] || fail "$program maps display, cairo or CUPS libraries at every start: $display_libraries"
  done
  [[ " ${MODULES[*]} " == *" tidewicker-terminal.so "* && -x "$bin/tidewicker" ]] || return 0
  if ! command -v script >/dev/null; then
    echo "NOTE: script (bsdutils) is missing; the terminal module was not loaded" >&2
    return
  fi
  local run=$SCRATCH/terminal-$RANDOM status=0
  mkdir -p "$run"
  printf 'today 1994-06-21\nscreen main.txt\nEsc\n' >"$run/script"
  # shellcheck disable=SC2016  # the script's variables are its own
  (cd "$run" && TERM=xterm-256color TIDEWICKER_DISPLAY=terminal TIDEWICKER_SCRIPT=$run/script \
    run_hidden timeout 60 script -qec "$bin/tidewicker" /dev/null </dev/null >"$run/out" 2>&1) || status=$?
  [ "$status" = 0 ] || fail "installed tidewicker on a terminal ended with status $status: $(tr -d '\033' <"$run/out" | tail -c 300)"
  grep -q "June 21, 1994" "$run/main.txt" 2>/dev/null || fail "installed tidewicker did not show its main screen on a terminal"
}

# check_share SHARE: the files beside the programs (PREFIX/share): manual
# pages that man finds and shows without warnings, completions, the desktop
# entry and its icons, the documentation.
check_share() {
  local share=$1 program size
  for program in "${PROGRAMS[@]}"; do
    local page=$share/man/man1/$program.1.gz
    if [ ! -f "$page" ]; then
      fail "no manual page $page"
    else
      local shown
      shown=$(cd "$SCRATCH" && MANWIDTH=80 run_hidden man --warnings -M "$share/man" "$program" 2>&1 </dev/null) ||
        fail "man -M $share/man $program fails: $shown"
      [[ $shown == *"$program $VERSION"* || $shown == *"tidewicker $VERSION"* ]] ||
        fail "man $program does not show version $VERSION"
      ! grep -q 'warning' <<<"$shown" || fail "man $program warns: $(grep warning <<<"$shown")"
    fi
    [ -f "$share/bash-completion/completions/$program" ] ||
      fail "no bash completion $share/bash-completion/completions/$program"
  done
  check_completion_loading "$share"

  local desktop=$share/applications/tidewicker.desktop
  if [ ! -f "$desktop" ]; then
    fail "no desktop entry $desktop"
  else
    if command -v desktop-file-validate >/dev/null; then
      local complaints
      complaints=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate $desktop: $complaints"
      [ -z "$complaints" ] || fail "desktop-file-validate $desktop: $complaints"
    else
      echo "NOTE: desktop-file-validate (desktop-file-utils) is missing; the desktop entry was not validated" >&2
    fi
    grep -qx 'Terminal=false' "$desktop" || fail "$desktop must say Terminal=false"
    grep -qx 'Icon=tidewicker' "$desktop" || fail "$desktop must name the icon tidewicker"
  fi
  for size in 256 48; do
    local icon=$share/icons/hicolor/${size}x$size/apps/tidewicker.png
    [[ $(file -b "$icon" 2>&1) == "PNG image data, $size x $size, "* ]] ||
      fail "$icon is not a $size x $size PNG: $(file -b "$icon" 2>&1)"
  done
  grep -q '<svg' "$share/icons/hicolor/scalable/apps/tidewicker.svg" 2>/dev/null ||
    fail "no SVG icon in $share/icons/hicolor/scalable/apps/"
  for doc in README.md.gz copyright changelog.gz data/README.md.gz images/chart-vga.png; do
    [ -f "$share/doc/tidewicker/$doc" ] || fail "no $share/doc/tidewicker/$doc"
  done
}

# check_user_unit UNIT BIN: the systemd user unit of tidewicker-serve at
# UNIT starts the program of BIN (where it was installed), and systemd finds
# nothing wrong in it (when systemd-analyze is there).
check_user_unit() {
  local unit=$1 bin=$2
  if [ ! -f "$unit" ]; then
    fail "no systemd user unit $unit"
    return
  fi
  grep -qx "ExecStart=$bin/tidewicker-serve" "$unit" ||
    fail "$unit does not start $bin/tidewicker-serve: $(grep ExecStart "$unit")"
  grep -qx "WantedBy=default.target" "$unit" || fail "$unit is not wanted by the session (default.target)"
  if command -v systemd-analyze >/dev/null; then
    local said
    said=$(systemd-analyze verify --man=no "$unit" 2>&1) || fail "systemd-analyze verify $unit: $said"
  else
    echo "NOTE: systemd-analyze (systemd) is missing; the user unit was not verified" >&2
  fi
}

# check_desktop_launch SHARE BIN: starts the program as a desktop does, from
# the entry's Exec line, on a private X server: it must open its window,
# run in the home directory and keep its profile there.
check_desktop_launch() {
  local share=$1 bin=$2
  if ! command -v xvfb-run >/dev/null; then
    echo "NOTE: xvfb-run (xvfb, xauth) is missing; the desktop entry was not started" >&2
    return
  fi
  local exec_line home=$SCRATCH/home-$RANDOM
  exec_line=$(sed -n 's/^Exec=//p' "$share/applications/tidewicker.desktop")
  # The entry's quoting is a shell's double quoting; field codes go.
  exec_line=${exec_line//%[fFuUdDnNickvm]/}
  mkdir -p "$home" "$SCRATCH/launch"
  printf 'today 1994-06-21\nscreen main.txt\nEsc\n' >"$SCRATCH/launch/script"
  local status=0
  (cd "$SCRATCH/launch" && HOME=$home PATH="$bin:/usr/bin:/bin" TIDEWICKER_SCRIPT=$SCRATCH/launch/script \
    run_hidden timeout 60 xvfb-run -a bash -c "eval \"set -- \$1\" && exec \"\$@\"" launch "$exec_line" \
    >"$SCRATCH/launch/out" 2>&1) || status=$?
  [ "$status" = 0 ] || fail "the desktop entry's command ($exec_line) ended with status $status: $(cat "$SCRATCH/launch/out")"
  [ -s "$home/userpro.fil" ] || fail "the program started from the desktop entry kept no profile in its home directory"
  grep -q "June 21, 1994" "$home/main.txt" 2>/dev/null ||
    fail "the program started from the desktop entry did not show its main screen in a window"
}

# check_completion_loading SHARE: bash-completion, looking in SHARE as in
# any XDG data directory, finds each program's completion under the
# program's name, and it completes the installed program's options.
check_completion_loading() {
  local share=$1 program
  local loader=/usr/share/bash-completion/bash_completion
  if [ ! -f "$loader" ]; then
    echo "NOTE: bash-completion is missing; the completions' loading was not tried" >&2
    return
  fi
  for program in "${PROGRAMS[@]}"; do
    local said
    # shellcheck disable=SC2016  # the script's variables are its own
    said=$(cd "$SCRATCH" && XDG_DATA_DIRS=$share PATH="$(dirname "$share")/bin:/usr/bin:/bin" run_hidden bash -c '
      source "$1" && __load_completion "$2" && complete -p "$2" &&
      COMP_WORDS=("$2" --ver) COMP_CWORD=1 && "_tidewicker_complete" && echo "${COMPREPLY[*]}"' \
      load "$loader" "$program" 2>&1) || true
    [ "$said" = "complete -F _tidewicker_complete $program"$'\n'"--version" ] ||
      fail "bash-completion does not complete $program from $share: $said"
  done
}
