#!/usr/bin/env bash
# Takes the README's screenshots: each program's window on a private simulated
# port under its own Xvfb, written to docs/screenshots/<program>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots
mkdir -p "$out"
bin=build/bin

display=:$((90 + RANDOM % 100))
# -noreset: the server would otherwise reset whenever its last client leaves, and
# drop the next program that connects meanwhile.
Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
# A port whose name the pictures may show, refused if someone's port of that name is there.
demo="/dev/shm/lptsim.$(id -u).demo"
[ ! -e "$demo" ] || { echo "$demo exists: remove it (lptsim remove demo) to remake the pictures" >&2; exit 1; }
# And settings of their own: lptlab starts where the user's last bench was left.
settings=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -f "$demo"; rm -rf "$settings"' EXIT
export LPT_PORT=sim:demo XDG_CONFIG_HOME=$settings
sleep 1

# capture PROGRAM TITLE_PART [SETUP...]: starts the program, runs the setup
# commands with the window id in $win, and saves the window.
capture() {
  local program=$1 title=$2; shift 2
  [ -x "$bin/$program" ] || { echo "skip $program (not built)"; return; }
  "$bin/$program" >/dev/null 2>&1 &
  local pid=$!
  local win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { kill $pid; echo "no window for $program" >&2; return 1; }
  sleep 0.5
  for step in "$@"; do eval "$step"; done
  import -window "$win" "$out/$program.png"
  "$bin/lptsim" reset
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  echo "wrote $out/$program.png"
}

click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

"$bin/lptsim" reset
capture lptregs "Регистры" '"$bin/lptsim" set data 0xA5' '"$bin/lptsim" set status 0x5F' \
  '"$bin/lptsim" set control 0x0C' 'sleep 0.3'
capture pulsegen "MMTimer" 'click 216 48' 'sleep 0.4'
capture stepdrive "шаговым" '"$bin/lptsim" set status 0xF7' 'sleep 0.3' '"$bin/lptsim" set status 0x7F' 'sleep 0.5'
capture orvela "ORVELA" 'sleep 0.5'
# lptlab beside a program of the user's own, examples/stepper.py at 20 steps a second,
# zoomed out to show its four phases (before lptlab's own picture, which capture names alike).
"$bin/lptsim" reset
PYTHONPATH=build/python python3 examples/stepper.py 20 >/dev/null 2>&1 &
stepper=$!
capture lptlab "lptlab" 'xdotool windowmove "$win" 0 0' 'xdotool windowfocus --sync "$win"' \
  'for _ in 1 2 3 4; do xdotool key minus; done' 'sleep 2'
mv "$out/lptlab.png" "$out/programming.png" && echo "wrote $out/programming.png"
kill $stepper 2>/dev/null || true
wait $stepper 2>/dev/null || true
# lptlab beside a running stepdrive (its window moved out of the picture), zoomed
# in to about 10 ms a screen and caught by a Single on D0's rising edge.
"$bin/lptsim" reset
"$bin/stepdrive" >/dev/null 2>&1 &
drive=$!
sleep 1
xdotool search --onlyvisible --name "Управление" windowmove 0 900 2>/dev/null || true
capture lptlab "lptlab" 'xdotool windowmove "$win" 0 0' '"$bin/lptsim" set status 0xF7' 'sleep 0.3' \
  '"$bin/lptsim" set status 0x7F' 'sleep 1' 'xdotool windowfocus --sync "$win"' \
  'for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool key plus; done' 'xdotool key t' \
  'xdotool mousemove --window "$win" 500 412' 'sleep 1'
kill $drive 2>/dev/null || true
wait $drive 2>/dev/null || true
# The maximized window is mostly empty below the buttons; keep the part with the machine.
[ -f "$out/orvela.png" ] && mogrify -crop 900x700+0+0 +repage "$out/orvela.png"
"$bin/lptsim" reset

# The front page's picture: lptlab at 10 ms a division on a stepdrive run at 50 Hz (a step
# every 5 ms, so the staircase shows at that time base), stopped on D0's rising edge, cursor
# A on that edge and B on D1's next one, beside the stepdrive window; on a screen of its
# own that holds both, and on a port whose name the picture may show ('demo').
kill $xvfb 2>/dev/null || true
wait $xvfb 2>/dev/null || true
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1760x1000x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$demo"; rm -rf "$settings"' EXIT
export DISPLAY=$display
sleep 1
"$bin/lptsim" reset
# The benches above left their time base behind: this one starts from lptlab's own.
export XDG_CONFIG_HOME=$settings/front
"$bin/lptsim" reset
"$bin/stepdrive" >/dev/null 2>&1 &
drive=$!
"$bin/lptlab" >/dev/null 2>&1 &
lab=$!
win="" dwin=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --name "^lptlab" 2>/dev/null | head -n 1 || true)
  dwin=$(xdotool search --onlyvisible --name "шаговым" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && [ -n "$dwin" ] && break
  sleep 0.1
done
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
width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
x0=$(( 101 + (width - 10 - 101) / 2 ))
half=$(( (width - 10 - 101) / 20 ))
xdotool mousemove "$x0" 432 click 1 mousemove $((x0 + half)) 453 click 3 mousemove $((x0 + half)) 453
sleep 0.8
import -window root "$out/lptlab-stepdrive.png"
echo "wrote $out/lptlab-stepdrive.png"
kill $lab $drive 2>/dev/null || true
wait $lab $drive 2>/dev/null || true
"$bin/lptsim" reset
