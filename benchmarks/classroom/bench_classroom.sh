#!/usr/bin/env bash
# bench_classroom [SECONDS] [pulsegen|stepdrive]: a class on one machine. Under one X server of its
# own, N = 1, 2, 4, 8 pulsegen windows at 500 Hz, then N = 1, 2 stepdrive runs at
# 1000 Hz, each on its own simulated port, started and driven as a user would
# (xdotool, the status lines), with the floor probe beside them: a real-time
# thread spinning to each 1 ms deadline, what no timer beats on this machine at
# that moment. For each N it prints the processor share of the programs and of
# the X server, and per instance: pulsegen's share of edges more than 100 us off
# its 1 ms grid and the ticks it skipped, whether its trace still moves;
# stepdrive's steps a second against 4000 and its gaps over 1 ms between writes.
# Every figure is read over the last SECONDS (3 by default) of each setting.
# Naming one program runs only its settings.
set -euo pipefail

bin=$(cd "$(dirname "$0")" && pwd)
export PATH="$bin:$PATH"
secs=${1:-3}
only=${2:-}
case "$only" in ""|pulsegen|stepdrive) ;; *) echo "usage: bench_classroom [SECONDS] [pulsegen|stepdrive]" >&2; exit 2 ;; esac
tick=$(getconf CLK_TCK)
TMP=$(mktemp -d)
PIDS=()
XPID=""
PORTS=()

end_programs() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  PIDS=()
}
remove_ports() {
  for port in "${PORTS[@]}"; do rm -f "/dev/shm/lptsim.$(id -u).$port"; done
  PORTS=()
}
cleanup() {
  end_programs
  remove_ports
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# An X server of this benchmark's own: its processor time is part of the bill.
Xvfb -displayfd 3 -screen 0 2800x1500x24 -noreset -nolisten tcp 3>"$TMP/display" 2>"$TMP/xvfb.log" &
XPID=$!
for _ in $(seq 1 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
[ -s "$TMP/display" ] || { echo "bench_classroom: Xvfb did not start" >&2; cat "$TMP/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$TMP/display")"

# cpu_ticks PID...: processor time used so far, in clock ticks, summed.
cpu_ticks() {
  local sum=0 t
  for p in "$@"; do
    t=$(sed 's/.*) //' "/proc/$p/stat" 2>/dev/null | awk '{print $12 + $13}') || t=0
    sum=$((sum + ${t:-0}))
  done
  echo "$sum"
}

# window_of PID: the id of the program's visible window, once it shows.
window_of() {
  local id=""
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { sleep 0.3; echo "$id"; return 0; }
    sleep 0.1
  done
  echo "bench_classroom: no window from process $1" >&2
  exit 1
}

click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.05
  xdotool click 1
}

# start NAME PORT: the program on its own simulated port; sets WIN to its window.
start() {
  LPT_PORT="sim:$2" lptsim reset
  LPT_PORT="sim:$2" "$1" >"$TMP/$2.out" 2>&1 &
  PIDS+=("$!")
  PORTS+=("$2")
  WIN=$(window_of "$!")
}

# data_writes PORT: "time_ns value" of the port's data writes over the last SECONDS.
data_writes() {
  LPT_PORT="sim:$1" lptsim log | awk -v secs="$secs" '
    $2 == "data" { split($1, t, "."); ns[++n] = t[1] * 1e9 + t[2]; v[n] = $3 }
    END { for (i = 1; i <= n; i++) if (ns[i] >= ns[n] - secs * 1e9) printf "%.0f %s\n", ns[i], v[i] }'
}

# measure: the probe for SECONDS beside what runs; sets SHARE_PROGRAMS, SHARE_X, FLOOR.
# The ports' journals start afresh, so only these seconds are read afterwards.
measure() {
  local p0 x0 t0 p1 x1 t1 port
  for port in "${PORTS[@]}"; do LPT_PORT="sim:$port" lptsim reset; done
  p0=$(cpu_ticks "${PIDS[@]}"); x0=$(cpu_ticks "$XPID"); t0=$(date +%s%N)
  FLOOR=$(classroom_floor "$secs")
  p1=$(cpu_ticks "${PIDS[@]}"); x1=$(cpu_ticks "$XPID"); t1=$(date +%s%N)
  SHARE_PROGRAMS=$(awk -v d=$((p1 - p0)) -v w=$((t1 - t0)) -v hz="$tick" 'BEGIN { printf "%.1f", 100 * d / hz / (w / 1e9) }')
  SHARE_X=$(awk -v d=$((x1 - x0)) -v w=$((t1 - t0)) -v hz="$tick" 'BEGIN { printf "%.1f", 100 * d / hz / (w / 1e9) }')
}

report_share() {
  echo "  processor share (of one core; $(nproc) cores = $(($(nproc) * 100))%): programs ${SHARE_PROGRAMS}% + X server ${SHARE_X}%" \
       "= $(awk -v a="$SHARE_PROGRAMS" -v b="$SHARE_X" 'BEGIN { printf "%.1f", a + b }')%"
  echo "  floor probe: $FLOOR"
}

# pulse_figures PORT: edges, the share more than 100 us off the 1 ms grid they
# keep, ticks skipped (points of the grid that got no edge).
pulse_figures() {
  data_writes "$1" | awk '{ print $1 }' >"$TMP/edges"
  # Each edge's offset from the grid of the first, then the grid's own offset:
  # the median of them all.
  awk 'NR == 1 { t1 = $1 } { d = $1 - t1; print d - int(d / 1e6 + 0.5) * 1e6 }' "$TMP/edges" >"$TMP/offsets"
  local grid
  grid=$(sort -n "$TMP/offsets" | awk '{ o[NR] = $1 } END { print NR ? o[int((NR + 1) / 2)] : 0 }')
  paste "$TMP/edges" "$TMP/offsets" | awk -v grid="$grid" '
    { t[++n] = $1; e = $2 - grid; if (e < 0) e = -e; if (e > 100e3) far++ }
    END {
      if (n < 2) { printf "no edges"; exit }
      # Points of the grid between the first edge and the last with no edge of
      # their own: a late edge still counts for its point, a missing one does not.
      skipped = int((t[n] - t[1]) / 1e6 + 0.5) + 1 - n
      if (skipped < 0) skipped = 0
      printf "edges %d, more than 100 us off the grid %.2f%%, ticks skipped %d", n, 100 * far / n, skipped
    }'
}

# step_figures PORT: steps a second against 4000 and gaps over 1 ms between writes.
step_figures() {
  data_writes "$1" | awk '
    { t[++n] = $1; v[n] = $2 }
    END {
      if (n < 2) { print "no writes"; exit }
      for (i = 2; i <= n; i++) {
        if (v[i] != v[i - 1]) { if (!first) first = t[i]; last = t[i]; steps++ }
        if (t[i] - t[i - 1] > 1e6) gaps++
        if (t[i] - t[i - 1] > longest) longest = t[i] - t[i - 1]
      }
      rate = steps > 1 ? (steps - 1) / ((last - first) / 1e9) : 0
      printf "steps %.0f/s of 4000 (%.2f%%), gaps over 1 ms %d, longest %.2f ms", rate, rate / 40, gaps + 0, longest / 1e6
    }'
}

# shoot_screen FILE: the whole screen, for the traces of every window at once.
shoot_screen() { import -window root "$1" 2>/dev/null; }

# trace_moves I: whether the trace strip of window I (placed by place_window)
# differs between the two screenshots.
trace_moves() {
  local crop changed
  crop="660x57+$((($1 - 1) % 4 * 700 + 22))+$((($1 - 1) / 4 * 370 + 200))"
  changed=$(compare -metric AE <(convert "$TMP/a.ppm" -crop "$crop" +repage png:-) \
                                <(convert "$TMP/b.ppm" -crop "$crop" +repage png:-) null: 2>&1 || true)
  [ "${changed%% *}" != 0 ] && echo "trace live" || echo "trace STILL"
}

# place_window WINDOW I: side by side, four to a row, so every trace is on screen.
place_window() { xdotool windowmove "$1" $((($2 - 1) % 4 * 700)) $((($2 - 1) / 4 * 370)); }

echo "classroom on one machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(figures are as loaded as the machine is now: other work shares it; compare them with the floor)"

for n in 1 2 4 8; do
  [ "$only" = stepdrive ] && break
  echo "== $n x pulsegen at 500 Hz, ${secs} s"
  for i in $(seq 1 "$n"); do
    start pulsegen "class-$$-pg$i"
    win=$WIN
    place_window "$win" "$i"
    sleep 0.2
    click "$win" 284 152                       # the frequency field
    xdotool key --window "$win" ctrl+a
    xdotool type --window "$win" --delay 10 500
    click "$win" 216 48                        # Старт
  done
  sleep 1
  measure
  shoot_screen "$TMP/a.ppm"
  sleep 0.3
  shoot_screen "$TMP/b.ppm"
  end_programs # the journals stand still while they are read
  report_share
  for i in $(seq 1 "$n"); do
    echo "  pulsegen $i: $(pulse_figures "class-$$-pg$i"), $(trace_moves "$i")"
  done
  remove_ports
done

for n in 1 2; do
  [ "$only" = pulsegen ] && break
  echo "== $n x stepdrive at 1000 Hz (4000 steps/s), ${secs} s"
  for i in $(seq 1 "$n"); do
    start stepdrive "class-$$-sd$i"
    LPT_PORT="sim:class-$$-sd$i" lptsim set status 0xF7 # the Start line
    sleep 0.3
    LPT_PORT="sim:class-$$-sd$i" lptsim set status 0xFF
  done
  sleep 1
  measure
  for i in $(seq 1 "$n"); do LPT_PORT="sim:class-$$-sd$i" lptsim set status 0xEF; done # the Stop lines
  sleep 0.3
  end_programs
  report_share
  for i in $(seq 1 "$n"); do echo "  stepdrive $i: $(step_figures "class-$$-sd$i")"; done
  remove_ports
done
