#!/usr/bin/env bash
# Takes the guide's screenshots, each in English and in Russian: each program's window on a
# private simulated port under its own Xvfb, written to docs/screenshots/<picture>.png
# (English) and docs/screenshots/<picture>.ru.png (Russian).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots
mkdir -p "$out"
bin=build/bin

# A port whose name the pictures may show, refused if someone's port of that name is there.
demo="/dev/shm/lptsim.$(id -u).demo"
[ ! -e "$demo" ] || { echo "$demo exists: remove it (lptsim remove demo) to remake the pictures" >&2; exit 1; }
# And settings of their own: lptlab starts where the user's last bench was left.
settings=$(mktemp -d)
xvfb=""
trap 'kill $xvfb 2>/dev/null || true; rm -f "$demo"; rm -rf "$settings"' EXIT
export LPT_PORT=sim:demo

# screen WIDTHxHEIGHT: a fresh Xvfb of that size, the one before it ended.
screen() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  local display=:$((90 + RANDOM % 100))
  # -noreset: the server would otherwise reset whenever its last client leaves, and
  # drop the next program that connects meanwhile.
  Xvfb "$display" -screen 0 "$1x24" -noreset >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  sleep 1
}

# window PID: the visible window of that process, found by its pid (titles change with the
# language), waited for up to 10 s.
window() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# capture PROGRAM PICTURE [SETUP...]: starts the program, runs the setup commands with the
# window id in $win, and saves the window as PICTURE in this run's language.
capture() {
  local program=$1 picture=$2; shift 2
  [ -x "$bin/$program" ] || { echo "skip $program (not built)"; return; }
  "$bin/$program" >/dev/null 2>&1 &
  local pid=$!
  win=$(window $pid)
  [ -n "$win" ] || { kill $pid; echo "no window for $program" >&2; return 1; }
  sleep 0.5
  for step in "$@"; do eval "$step"; done
  import -window "$win" "$out/$picture$suffix.png"
  "$bin/lptsim" reset
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  echo "wrote $out/$picture$suffix.png"
}

click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

# pictures SUFFIX: every picture, in the language the environment chooses, named with SUFFIX.
pictures() {
  suffix=$1
  export XDG_CONFIG_HOME=$settings/$LANGUAGE
  screen 1280x1024
  "$bin/lptsim" reset
  capture lptregs lptregs '"$bin/lptsim" set data 0xA5' '"$bin/lptsim" set status 0x5F' \
    '"$bin/lptsim" set control 0x0C' 'sleep 0.3'
  capture pulsegen pulsegen 'click 216 48' 'sleep 0.4'
  capture stepdrive stepdrive '"$bin/lptsim" set status 0xF7' 'sleep 0.3' '"$bin/lptsim" set status 0x7F' 'sleep 0.5'
  capture orvela orvela 'sleep 0.5'
  # The maximized window is mostly empty below the buttons; keep the part with the machine.
  [ -f "$out/orvela$suffix.png" ] && mogrify -crop 900x700+0+0 +repage "$out/orvela$suffix.png"
  # lptlab beside a program of the user's own, examples/stepper.py at 20 steps a second,
  # zoomed out to show its four phases.
  "$bin/lptsim" reset
  PYTHONPATH=build/python python3 examples/stepper.py 20 >/dev/null 2>&1 &
  local stepper=$!
  capture lptlab programming 'xdotool windowmove "$win" 0 0' 'xdotool windowfocus --sync "$win"' \
    'for _ in 1 2 3 4; do xdotool key minus; done' 'sleep 2'
  kill $stepper 2>/dev/null || true
  wait $stepper 2>/dev/null || true
  # lptlab's printer row reading examples/send_text's HELLO from a printer that is ready, at
  # 2 ms a division from Reset view (the bench before left its time base), stopped on D0's
  # first rise (the E), the mouse on the row (at y 806 on this screen).
  "$bin/lptsim" reset
  "$bin/lptsim" set status 0xDF
  capture lptlab printer-row 'xdotool windowmove "$win" 0 0' 'xdotool windowfocus --sync "$win"' \
    'xdotool key ctrl+0' 'sleep 0.3' 'xdotool key plus key plus' 'sleep 0.3' 'xdotool key t' 'sleep 0.3' \
    'build/examples/send_text -p 2 HELLO >/dev/null' 'sleep 0.5' 'xdotool key h' \
    'xdotool mousemove --window "$win" 1000 806' 'sleep 0.8'
  # lptlab beside a running stepdrive (its window moved out of the picture), zoomed
  # in to about 10 ms a screen and caught by a Single on D0's rising edge.
  "$bin/lptsim" reset
  "$bin/stepdrive" >/dev/null 2>&1 &
  local drive=$!
  local dwin
  dwin=$(window $drive)
  [ -n "$dwin" ] && xdotool windowmove "$dwin" 0 900
  capture lptlab lptlab 'xdotool windowmove "$win" 0 0' '"$bin/lptsim" set status 0xF7' 'sleep 0.3' \
    '"$bin/lptsim" set status 0x7F' 'sleep 1' 'xdotool windowfocus --sync "$win"' \
    'for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool key plus; done' 'xdotool key t' \
    'xdotool mousemove --window "$win" 500 412' 'sleep 1'
  kill $drive 2>/dev/null || true
  wait $drive 2>/dev/null || true
  "$bin/lptsim" reset

  # The front page's picture: lptlab at 10 ms a division on a stepdrive run at 50 Hz (a step
  # every 5 ms, so the staircase shows at that time base), stopped on D0's rising edge, cursor
  # A on that edge and B on D1's next one, beside the stepdrive window; on a screen of its
  # own that holds both. The benches above left their time base behind: this one starts from
  # lptlab's own.
  screen 1760x1000
  export XDG_CONFIG_HOME=$settings/$LANGUAGE-front
  "$bin/lptsim" reset
  "$bin/stepdrive" >/dev/null 2>&1 &
  drive=$!
  "$bin/lptlab" >/dev/null 2>&1 &
  local lab=$!
  win=$(window $lab)
  dwin=$(window $drive)
  [ -n "$win" ] && [ -n "$dwin" ] || { echo "no window for lptlab or stepdrive" >&2; exit 1; }
  sleep 0.5
  xdotool windowmove "$win" 0 0 windowmove "$dwin" 1330 0
  # stepdrive's field (at 104,152 in its window) takes the frequency the next Start reads.
  xdotool mousemove --window "$dwin" 132 166 click --repeat 3 1 key ctrl+a type 50
  sleep 0.3
  "$bin/lptsim" set status 0xF7; sleep 0.3; "$bin/lptsim" set status 0x7F
  sleep 1.5
  xdotool windowfocus --sync "$win" key t
  sleep 1
  # The trigger, at 0 on the axis, is the dashed mark halfway along the lanes (D0 at y 432 and
  # D1 at 453 on this screen, a division 1/10 of the lanes' width); A on D0 there, B on D1's
  # edge 5 ms (half a division) on.
  local width x0 half
  width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  x0=$(( 101 + (width - 10 - 101) / 2 ))
  half=$(( (width - 10 - 101) / 20 ))
  xdotool mousemove "$x0" 432 click 1 mousemove $((x0 + half)) 453 click 3 mousemove $((x0 + half)) 453
  sleep 0.8
  import -window root "$out/lptlab-stepdrive$suffix.png"
  echo "wrote $out/lptlab-stepdrive$suffix.png"
  kill $lab $drive 2>/dev/null || true
  wait $lab $drive 2>/dev/null || true
  "$bin/lptsim" reset
}

# lptweb's page at a laptop's size and a phone's, in both languages, in the system's headless
# Chromium (tests/lptweb/browser/look.js), with stepdrive's run live on the port. lptweb refuses
# root: run as root, the web bench is nobody's, as in the tests. stepdrive needs no screen here.
web_pictures() {
  local modules=build/lptweb-node/node_modules
  if [ ! -x "$bin/lptweb" ] || [ ! -d "$modules" ] || ! command -v node >/dev/null || ! command -v chromium >/dev/null; then
    echo "no lptweb pictures: they need lptweb, node, chromium and $modules (./run screenshots installs them)" >&2
    return 1
  fi
  local home as=() url=""
  home=$(mktemp -d)
  if [ "$(id -u)" = 0 ]; then
    chown nobody:nogroup "$home"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  local run=("${as[@]}" env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_STATE_HOME="$home/state" LPT_PORT=sim:class
             QT_QPA_PLATFORM=offscreen LANG=C.UTF-8)
  "${run[@]}" "$bin/lptsim" reset
  "${run[@]}" "$bin/stepdrive" >/dev/null 2>&1 &
  local drive=$!
  "${run[@]}" "$bin/lptweb" --listen 127.0.0.1:0 >"$home/web.out" 2>&1 &
  local web=$!
  for _ in $(seq 1 100); do
    url=$(sed -n 's|.* at \(http://[^ ]*\).*|\1|p' "$home/web.out" | head -n 1)
    [ -n "$url" ] && break
    sleep 0.1
  done
  local ok=0
  if [ -n "$url" ]; then
    sleep 1
    "${run[@]}" "$bin/lptsim" set status 0xF7 # Start
    sleep 0.3
    "${run[@]}" "$bin/lptsim" set status 0xFF
    NODE_PATH=$modules node tests/lptweb/browser/look.js "$url" "$out" || ok=1
    "${run[@]}" "$bin/lptsim" set status 0xEF # Stop
    sleep 0.3
  else
    echo "lptweb printed no address:" >&2
    cat "$home/web.out" >&2
    ok=1
  fi
  kill $drive $web 2>/dev/null || true
  wait $drive $web 2>/dev/null || true
  "${run[@]}" "$bin/lptsim" remove class >/dev/null 2>&1 || true
  rm -rf "$home"
  return $ok
}

# The language each run's programs choose (see README.md, Languages): LANGUAGE decides, and
# the locale beside it is that language's too. LC_ALL and LC_MESSAGES would outweigh LANG.
unset LC_ALL LC_MESSAGES
export LANG=en_US.UTF-8 LANGUAGE=en
pictures ""
export LANG=ru_RU.UTF-8 LANGUAGE=ru
pictures .ru
unset LANGUAGE
web_pictures
