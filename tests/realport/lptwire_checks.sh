# Sourced by the emulated PC's /init once the ppdev checks are done: lptwire holds
# the port at 0x378 and wires it to the shared port 'default'; programs write
# through the shared port, at once, beside lptlab (with no display), and the wire
# is read back by direct I/O of the data latch. Uses ctl, want, refused and $P378 from guest_init.sh.

# wait_for FILE TEXT: up to 5 s for TEXT in FILE.
wait_for() {
  for i in $(seq 50); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

check_lptwire_safe_start() {
  ctl io write data 0x77 # left on the latch by an earlier program
  lptwire "$P378" >/tmp/wire.out 2>/tmp/wire.err &
  Wire=$!
  wait_for /tmp/wire.err "is wired to the simulated port 'default'" || fail "lptwire did not start: $(cat /tmp/wire.err)"
  want io 0x00 read data # the safe state on the wire
  want sim 0x00 read data # and on the shared port
}
check_lptwire_unset_joins() {
  [ "$P378" = /dev/parport0 ] || fail "the port at 0x378 is $P378, not the first the programs try"
  ctl - write data 0x11
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "/dev/parport0 is held by lptwire (pid $Wire), so this program joins the port it wires"
  has "$ERR" "is wired by lptwire (pid $Wire) to parallel port /dev/parport0 (ppdev)"
  sleep 0.05
  want io 0x11 read data
}
# lptlab on the wired port beside the programs, with no display: its start-up
# line says it joined the port lptwire wires, and to what.
check_lptwire_lptlab() {
  start_lab /tmp/lab.err
  wait_for /tmp/lab.err "LPT port:" || fail "lptlab said nothing: $(cat /tmp/lab.err)"
  has "$(cat /tmp/lab.err)" "/dev/parport0 is held by lptwire (pid $Wire), so this program joins the port it wires"
  has "$(cat /tmp/lab.err)" "is wired by lptwire (pid $Wire) to parallel port /dev/parport0 (ppdev)"
  kill -0 "$Lab" 2>/dev/null || fail "lptlab ended: $(cat /tmp/lab.err)"
}
# Two programs writing at once through the shared port, one a watcher holding it
# open; each value that a writer leaves stays on the latch after it ends.
check_lptwire_two_programs() {
  LPT_PORT=sim lptctl watch --interval 20 >/tmp/watch.out 2>/tmp/watch.err &
  Watcher=$!
  ctl - write data 0x22 &
  first=$!
  ctl sim write control 0x05 &
  second=$!
  wait $first $second
  sleep 0.05
  want io 0x22 read data
  want sim 0x05 read control
  kill -0 "$Lab" 2>/dev/null || fail "lptlab did not run beside them: $(cat /tmp/lab.err)"
  ctl sim write data 0x33
  sleep 0.05
  want io 0x33 read data
  wait_for /tmp/watch.out "data 0x33" || fail "the watcher did not see 0x33: $(cat /tmp/watch.out)"
}
# The emulated port's status lines follow its control lines (see ppdev_status):
# a control write through the shared port changes the real inputs, which lptwire
# writes into the shared port's status register.
check_lptwire_status_in() {
  ctl sim write control 0x0C
  sleep 0.1
  want sim 0xD8 read status
}
check_lptwire_refusals() {
  refused "$P378" "held by lptwire (pid $Wire), which wires it to the simulated port 'default'; to share the port, leave LPT_PORT unset" read data
  lptwire --port other "$P378" >/tmp/second.out 2>/tmp/second.err
  rc=$?
  [ "$rc" = 1 ] || fail "a second lptwire on $P378: status $rc"
  has "$(cat /tmp/second.err)" "is held already by lptwire (pid $Wire)"
  lptwire /dev/parport1 >/tmp/second.out 2>/tmp/second.err
  rc=$?
  [ "$rc" = 1 ] || fail "a second lptwire on 'default': status $rc"
  has "$(cat /tmp/second.err)" "the simulated port 'default' is wired already, by lptwire (pid $Wire)"
  want io 0x33 read data # untouched by the refused ones
}
check_lptwire_sigterm() {
  ctl sim write data 0x5A
  sleep 0.05
  want io 0x5A read data
  kill -TERM "$Wire"
  wait "$Wire" || fail "lptwire ended with status $?"
  # lptlab looks four times a second: said within a second of lptwire's end.
  said_within 100 /tmp/lab.err "is no longer wired to parallel port $P378 (ppdev): lptwire (pid $Wire) ended" ||
    fail "lptlab did not say within a second that the port is no longer wired (${Took:+said after $Took/100 s}${Took:-no word in 5 s}): $(cat /tmp/lab.err)"
  echo "MEASURE lptlab said the port is no longer wired $Took/100 s after lptwire ended"
  has "$(cat /tmp/wire.err)" "SIGTERM: the safe state (data 0x00, control 0x00) is on parallel port $P378 (ppdev)"
  want io 0x00 read data
  sleep 1
  has "$(cat /tmp/watch.err)" "is no longer wired to parallel port $P378 (ppdev): lptwire (pid $Wire) ended"
  kill -INT "$Watcher"
  wait "$Watcher"
  kill -TERM "$Lab"
  wait "$Lab"
}
for c in lptwire_safe_start lptwire_unset_joins lptwire_lptlab lptwire_two_programs lptwire_status_in lptwire_refusals lptwire_sigterm; do
  check $c
done
