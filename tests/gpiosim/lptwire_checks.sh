# Sourced by the GPIO guest's /init once its own checks are done: lptwire holds the
# Pi 4's controller and wires it to the shared port 'default'. A shared-port write
# reaches the line and stays after the writer ends; a pulled status line reads in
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
check_lptwire_gpio_write_holds() {
  ctl sim write data 0x01
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "is wired by lptwire (pid $GWire) to GPIO chip /dev/$Chip [pinctrl-bcm2711]"
  sleep 0.3 # lptctl is long gone: the line keeps its value
  [ "$(line_value 4)" = 1 ] || fail "D0 reads $(line_value 4) after the writer ended, not 1"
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
# is then the driver's (the simulator's reads its pull), so here: said, ended
# cleanly, and the chip free for a program again.
check_lptwire_gpio_sigterm() {
  kill -TERM "$GWire"
  wait "$GWire" || fail "lptwire ended with status $?"
  has "$(cat /tmp/gwire.err)" "SIGTERM: the safe state (data 0x00, control 0x00) is on GPIO chip /dev/$Chip [pinctrl-bcm2711]"
  edges=$(sed -n 's/^lptwire: \([0-9]*\) input edges.*/\1/p' /tmp/gwire.err)
  [ "${edges:-0}" -ge 2 ] || fail "the status lines' edges did not come as events: $(cat /tmp/gwire.err)"
  echo "MEASURE $(grep 'input edges' /tmp/gwire.err)"
  ctl gpio show
  [ "$RC" = 0 ] || fail "the chip after lptwire ended: status $RC, $ERR"
}
for c in lptwire_gpio_start lptwire_gpio_write_holds lptwire_gpio_status_in lptwire_gpio_refused lptwire_gpio_sigterm; do
  check $c
done
