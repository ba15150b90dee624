# Shared steps of the end-to-end tests: a private simulated port, the program's
# window on the test's X server, screenshots and pixel reads. Source it.
set -euo pipefail

export LPT_PORT="sim:e2e-$$"
TMP=$(mktemp -d)
# Settings of its own too, as a port of its own: lptlab keeps the time base and the
# trigger it was left with for the next start, which must not steer another test's bench.
export XDG_CONFIG_HOME="$TMP/config"
PIDS=()

cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -f "/dev/shm/lptsim.$(id -u).e2e-$$"
  rm -rf "$TMP"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  # What the programs said and where the port stands, for the failure's reader.
  for f in "$TMP"/*.out; do [ -f "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; } >&2; done
  lptsim show >&2 || true
  exit 1
}

# wait_display: a loaded machine may name a display before its server takes connections.
wait_display() {
  for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "the display $DISPLAY does not answer"
}
wait_display

# start_program NAME: starts build/bin/NAME in the background; sets PROGRAM_PID.
start_program() {
  "$1" >"$TMP/$1.out" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}

# data_value: the data register as lptsim shows it (0x..).
data_value() { lptsim show | awk 'NR == 1 {print $2}'; }
# wait_data CONDITION VALUE: waits until the data register is (= or !=) VALUE.
wait_data() {
  for _ in $(seq 1 100); do
    local v; v=$(data_value)
    if [ "$1" = "=" ] && [ "$v" = "$2" ]; then return 0; fi
    if [ "$1" = "!=" ] && [ "$v" != "$2" ]; then return 0; fi
    sleep 0.1
  done
  fail "data register never became $1 $2 (is $(data_value))"
}

# last_data_write: the value of the journal's last write to the data register.
last_data_write() { lptsim log | awk '$2 == "data" {v = $3} END {print v}'; }

# wait_exit PID: waits up to 10 s for the program to end; sets EXIT_STATUS.
wait_exit() {
  for _ in $(seq 1 100); do
    running "$1" || break
    sleep 0.1
  done
  running "$1" && fail "process $1 did not end"
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
}

# running PID: the process is there and not a zombie awaiting its parent.
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# wait_window TITLE_PART [PID]: prints the id of the first visible window whose title
# has it; with PID, a program that ends before its window shows fails at once.
wait_window() {
  local id=""
  for _ in $(seq 1 100); do
    [ -n "${2:-}" ] && ! running "$2" && fail "the program ended before a window titled '$1' appeared"
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window titled '$1' appeared"
}

# shot WINDOW FILE: a PNG of the window's client area.
shot() { import -window "$1" "$2"; }

# pixel FILE X Y: prints the pixel as R,G,B in decimal.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

# count_colour FILE X Y W H R,G,B: how many pixels of the rectangle have exactly that colour.
count_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "rgb($6)" -fill white -opaque "rgb($6)" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# click WINDOW X Y: a left click at window-relative (X, Y).
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.1
  xdotool click 1
}

# type_into WINDOW X Y TEXT: clicks into an edit box, selects all and types.
type_into() {
  click "$1" "$2" "$3"
  xdotool key --window "$1" ctrl+a
  xdotool type --window "$1" --delay 30 "$4"
}
