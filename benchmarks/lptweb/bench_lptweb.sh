#!/usr/bin/env bash
# bench_lptweb [SECONDS] [CLIENTS]: lptweb under a class's load. On one simulated port,
# stepdrive runs at 1000 Hz (4000 steps a second, started through its status line, its window on
# Qt's offscreen platform) while CLIENTS (30) browsers' worth of WebSocket clients
# (web_clients) watch lptweb for SECONDS (5), then the same with one more client that
# makes its handshake and never reads; quiet, then with two `yes >/dev/null` beside; on
# every processor, then all of it on two (taskset), as on a class's rig of two cores.
# For each it prints stepdrive's steps against 4000 a second and its shortest step against
# 7/8 of the 250 us period (from the port's journal, read through the clients' window), lptweb's
# processor share over the window (/proc/PID/stat), the lag from each journal write (its
# journal time) to a client holding it, p50, p99 and max, and the entries the clients got
# and those the server told them were lost. Root runs it as nobody, as lptweb refuses root.
set -euo pipefail

bin=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" = 0 ]; then
  home=$(mktemp -d)
  chown nobody:nogroup "$home"
  trap 'rm -rf "$home"' EXIT
  # stepdrive may take real-time priority, as on a rig given the right for its motor
  # (docs/dev/performance.md); the others are started without it.
  setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=+sys_nice --ambient-caps=+sys_nice \
    env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_STATE_HOME="$home/state" PATH="$PATH" \
    LPT_BENCH_PLAIN="setpriv --inh-caps=-all --ambient-caps=-all" "$0" "$@"
  exit
fi
export PATH="$bin:$PATH"
plain=${LPT_BENCH_PLAIN:-}
secs=${1:-5}
clients=${2:-30}
tick=$(getconf CLK_TCK)
TMP=$(mktemp -d)
port="bench-web-$$"
export LPT_PORT="sim:$port"
PIDS=()
LOAD=()

cleanup() {
  for p in "${LOAD[@]}" "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${LOAD[@]}" "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -f "/dev/shm/lptsim.$(id -u).$port"
  rm -rf "$TMP"
}
trap cleanup EXIT

# stepdrive's window on Qt's offscreen platform: no X server needed.
export QT_QPA_PLATFORM=offscreen

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

lptsim reset
stepdrive >"$TMP/stepdrive.out" 2>&1 &
sd=$!
PIDS+=("$sd")
$plain lptweb --listen 127.0.0.1:0 >"$TMP/lptweb.out" 2>"$TMP/lptweb.err" &
web=$!
PIDS+=("$web")
where=""
for _ in $(seq 1 200); do
  where=$(sed -n 's|.* at http://\([^/ ]*\).*|\1|p' "$TMP/lptweb.out" | head -n 1)
  [ -n "$where" ] && break
  sleep 0.1
done
[ -n "$where" ] || { echo "bench_lptweb: lptweb printed no address" >&2; cat "$TMP/lptweb.out" "$TMP/lptweb.err" >&2; exit 1; }
sleep 1 # stepdrive's window up
lptsim set status 0xF7 # nError low: Start
sleep 0.3
lptsim set status 0xFF
sleep 1

# run NAME COUNT [--stall]: COUNT clients for SECONDS and the figures of their window.
run() {
  local name=$1 count=$2; shift 2
  local w0 c0 w1 c1 s0 s1
  w0=$(date +%s%N); c0=$(cpu_ticks "$web"); s0=$(cpu_ticks "$sd")
  $pin $plain web_clients "$where" "$count" "$secs" --steps "$port" "$@" >"$TMP/clients.out" 2>"$TMP/clients.err" &
  local cl=$!
  wait "$cl" || { echo "bench_lptweb: web_clients failed" >&2; cat "$TMP/clients.err" >&2; exit 1; }
  w1=$(date +%s%N); c1=$(cpu_ticks "$web"); s1=$(cpu_ticks "$sd")
  echo "== $name: $count clients${1:+ and one that stops reading}, ${secs} s"
  awk -v d=$((c1 - c0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v hz="$tick" \
    'BEGIN { printf "  processor share (of one core): lptweb %.1f%% (target 25%%), stepdrive %.1f%%\n",
             100 * d / hz / (w / 1e9), 100 * s / hz / (w / 1e9) }'
  awk '/^entries/ && $2 == 0 { quiet = 1 }
       /^lag/ && !quiet { printf "  lag from the journal write to a client: p50 %.2f ms, p99 %.2f ms (target 100 ms), max %.2f ms\n",
                $3 / 1e3, $5 / 1e3, $7 / 1e3 }
       /^entries/ && !quiet { printf "  entries received %d (all clients), told lost %d\n", $2, $4 }
       /^clients/ && !quiet { printf "  clients still connected %d, closed %d\n", $2, $4 }
       /^steps/ { printf "  stepdrive: %d steps of %d (%.2f%%), shortest step %.1f us of the 250 us period (%.3f; 7/8 is 0.875)%s\n",
                  $2, $4, 100 * $2 / $4, $6 / 1e3, $6 / 250e3, $8 ? sprintf(", %d journal entries lost to the reader", $8) : "" }' \
    "$TMP/clients.out"
}

# pass CPUS: the four runs with every program here on those processors ("" for all).
pass() {
  pin=""
  if [ -n "$1" ]; then
    pin="taskset -c $1"
    for p in "$sd" "$web"; do taskset -a -p -c "$1" "$p" >/dev/null; done
    echo "=== on two processors ($1), as a class's rig of two cores"
  else
    echo "=== on every processor ($(nproc))"
  fi
  run quiet "$clients"
  run quiet "$clients" --stall
  $pin $plain yes >/dev/null & LOAD+=("$!")
  $pin $plain yes >/dev/null & LOAD+=("$!")
  run "loaded (two yes), stepdrive without browsers" 0
  run "loaded (two yes)" "$clients"
  run "loaded (two yes)" "$clients" --stall
  for p in "${LOAD[@]}"; do kill "$p"; wait "$p" 2>/dev/null || true; done
  LOAD=()
}

echo "lptweb under a class: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "stepdrive's loop at $(ps -L -o cls= -p "$sd" | grep -q FF && echo "real-time" || echo "ordinary") priority"
echo "(the clients run on this machine too, where a class's browsers would be on computers of their own;"
echo " lptweb drops a client that stops reading once it has held 1 MiB for it for 10 s: longer than these runs)"
pass ""
[ "$(nproc)" -gt 2 ] && pass 0,1
lptsim set status 0xEF # Select low: Stop
sleep 0.3
