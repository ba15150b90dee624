# Sourced by the GPIO guest's /init once its own checks are done: lptwire holds the
# Pi 4's controller and wires it to the shared port 'default', with lptlab (no
# display) and a watcher on it. Shared-port writes from two programs at once
# reach the lines and stay after the writers end; a pulled status line reads in
# the shared port; SIGTERM puts the safe state on the lines and frees them. Uses ctl, refused, $Chip and
# $Sys from guest_init.sh. The lines by offset on the chip: D0 is GPIO4 at 4,
# Busy GPIO21 at 21.

# wait_for FILE TEXT: up to 5 s for TEXT in FILE.
wait_for() {
  for i in $(seq 50); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
line_value() { cat "$Sys/sim_gpio$1/value"; }

check_lptwire_gpio_start() {
  lptwire gpio >/tmp/gwire.out 2>/tmp/gwire.err &
  GWire=$!
  wait_for /tmp/gwire.err "is wired to the simulated port 'default'" || fail "lptwire did not start: $(cat /tmp/gwire.err)"
  has "$(cat /tmp/gwire.err)" "GPIO chip /dev/$Chip [pinctrl-bcm2711]"
  [ "$(line_value 4)" = 0 ] || fail "D0 reads $(line_value 4) at the safe state"
}
# lptlab with no display, on the wired port beside a watcher: its start-up line
# says what the port is wired to.
check_lptwire_gpio_lptlab() {
  LPT_PORT=sim lptctl watch --interval 20 >/tmp/gwatch.out 2>/tmp/gwatch.err &
  GWatcher=$!
  start_lab /tmp/glab.err
  wait_for /tmp/glab.err "LPT port:" || fail "lptlab said nothing: $(cat /tmp/glab.err)"
  has "$(cat /tmp/glab.err)" "is wired by lptwire (pid $GWire) to GPIO chip /dev/$Chip [pinctrl-bcm2711]"
}
# Two writers at once beside lptlab and the watcher: each value stays on its
# line after its writer ended. nStrobe (GPIO26) is inverted: control bit 0 set
# puts its wire low.
check_lptwire_gpio_write_holds() {
  ctl sim write data 0x01 &
  first=$!
  ctl sim write control 0x01 &
  second=$!
  wait $first $second
  ctl sim read data
  has "$ERR" "is wired by lptwire (pid $GWire) to GPIO chip /dev/$Chip [pinctrl-bcm2711]"
  sleep 0.3 # the writers are long gone: the lines keep their values
  [ "$(line_value 4)" = 1 ] || fail "D0 reads $(line_value 4) after the writer ended, not 1"
  [ "$(line_value 26)" = 0 ] || fail "nStrobe's line reads $(line_value 26) after the writer ended, not 0"
  wait_for /tmp/gwatch.out "data 0x01 status 0x7F control 0x01" || fail "the watcher did not see both: $(cat /tmp/gwatch.out)"
  kill -0 "$Lab" 2>/dev/null || fail "lptlab did not run beside them: $(cat /tmp/glab.err)"
}
check_lptwire_gpio_status_in() {
  echo pull-down >"$Sys/sim_gpio21/pull" # Busy's wire low: status bit 7 reads 1
  sleep 0.2
  ctl sim read status
  [ "$OUT" = 0xFF ] || fail "status with Busy's wire low: '$OUT' ($ERR), not 0xFF"
  echo pull-up >"$Sys/sim_gpio21/pull"
  sleep 0.2
  ctl sim read status
  [ "$OUT" = 0x7F ] || fail "status with every wire high: '$OUT' ($ERR), not 0x7F"
  # More edges for the figure lptwire prints at its end: the lag from each edge's
  # kernel time to its journal entry.
  for i in $(seq 20); do
    echo pull-down >"$Sys/sim_gpio21/pull"
    echo pull-up >"$Sys/sim_gpio21/pull"
  done
}
check_lptwire_gpio_refused() {
  refused gpio "held by lptwire (pid $GWire), which wires it to the simulated port 'default'" show
}
# The safe state goes on the lines before they are freed; what a freed line does
# is then the driver's (the simulator's reads its pull), so lptwire reads its
# lines back from the kernel before it frees them, and says what they carried.
# Left driven at values other than the safe state, they read back the safe state
# only if it went on them.
check_lptwire_gpio_sigterm() {
  ctl sim write data 0x5A
  ctl sim write control 0x0B
  sleep 0.2
  [ "$(line_value 17)" = 1 ] && [ "$(line_value 26)" = 0 ] || fail "D1 and nStrobe read $(line_value 17) $(line_value 26) before SIGTERM, not 1 0"
  kill -TERM "$GWire"
  wait "$GWire" || fail "lptwire ended with status $?"
  has "$(cat /tmp/gwire.err)" "SIGTERM: the safe state (data 0x00, control 0x00) is on GPIO chip /dev/$Chip [pinctrl-bcm2711]"
  has "$(cat /tmp/gwire.err)" "its lines read back data 0x00, control 0x00; the simulated port 'default' is no longer wired"
  said_within 100 /tmp/glab.err "is no longer wired to GPIO chip /dev/$Chip [pinctrl-bcm2711]" ||
    fail "lptlab did not say within a second that the port is no longer wired (${Took:+said after $Took/100 s}${Took:-no word in 5 s}): $(cat /tmp/glab.err)"
  echo "MEASURE lptlab said the port is no longer wired $Took/100 s after lptwire ended"
  kill -INT "$GWatcher"
  wait "$GWatcher"
  kill -TERM "$Lab"
  wait "$Lab"
  edges=$(sed -n 's/^lptwire: \([0-9]*\) input edges.*/\1/p' /tmp/gwire.err)
  [ "${edges:-0}" -ge 2 ] || fail "the status lines' edges did not come as events: $(cat /tmp/gwire.err)"
  echo "MEASURE $(grep 'input edges' /tmp/gwire.err)"
  ctl gpio show
  [ "$RC" = 0 ] || fail "the chip after lptwire ended: status $RC, $ERR"
}
for c in lptwire_gpio_start lptwire_gpio_lptlab lptwire_gpio_write_holds lptwire_gpio_status_in lptwire_gpio_refused lptwire_gpio_sigterm; do
  check $c
done
