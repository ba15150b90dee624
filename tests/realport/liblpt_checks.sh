# Sourced by the parallel-port guest's /init: the C example blink, built on liblpt,
# drives a parallel port through ppdev by LPT_PORT alone, and is refused as lptctl is.
# Needs ctl, want, P378 and User from guest_init.sh.

# data_becomes VALUE: waits up to 20 s for the data latch at 0x378 to read VALUE.
data_becomes() {
  for i in $(seq 200); do
    [ "$(LPT_PORT=io lptctl read data 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "data never read $1 while blink ran (last $(LPT_PORT=io lptctl read data 2>&1))"
  return 1
}
check_liblpt_blink_ppdev() {
  ctl io write data 0x3C # neither of blink's values: whatever reads 0x01 then 0x00 is blink's doing
  LPT_PORT=$P378 blink >/tmp/blink.out 2>/tmp/blink.err &
  blinker=$!
  data_becomes 0x01 && data_becomes 0x00 && data_becomes 0x01
  kill -TERM $blinker
  wait $blinker || fail "blink ended with status $? on SIGTERM: $(cat /tmp/blink.err)"
  has "$(cat /tmp/blink.out)" "LPT port: parallel port $P378 (ppdev)"
  want io 0x00 read data # pin 2 left low
}
check_liblpt_refused_as_user() {
  ctl as-user /dev/parport0 show
  lptctl_said=$ERR
  said=$(realport_guest as $User $User - env LPT_PORT=/dev/parport0 blink 2>&1)
  rc=$?
  [ "$rc" = 1 ] || fail "blink as a user outside lp: status $rc, not 1 ($said)"
  [ "$said" = "$lptctl_said" ] || fail "blink said '$said', lptctl '$lptctl_said'"
  has "$said" "Permission denied"
}
check liblpt_blink_ppdev
check liblpt_refused_as_user

# liblpt's events on ppdev: the program's writes are events at once on lpt_fd, which the
# status reading thread keeps quiet while nothing changes (events_guest).
check_liblpt_events_ppdev() {
  out=$(events_guest ppdev $P378 2>&1)
  echo "$out" | grep '^MEASURE' || true
  line=$(echo "$out" | grep '^CHECK liblpt_events_ppdev ')
  [ "$line" = "CHECK liblpt_events_ppdev ok" ] || fail "$(echo "$out" | grep -v '^MEASURE' | sed 's/^CHECK [a-z_]* FAIL; //')"
}
check liblpt_events_ppdev
