# Sourced by the GPIO guest's /init: the C example blink, built on liblpt, drives pin 2's
# line (D0: GPIO4, offset 4 of the Pi 4's controller) by LPT_PORT=gpio alone, and is refused
# as lptctl is. Needs ctl, Chip and Sys from guest_init.sh.

# d0_becomes LEVEL: waits up to 20 s for D0's line to carry LEVEL, as the simulator sees it.
d0_becomes() {
  for i in $(seq 200); do
    [ "$(cat $Sys/sim_gpio4/value)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "D0 never carried $1 while blink ran (last $(cat $Sys/sim_gpio4/value))"
  return 1
}
check_liblpt_blink_gpio() {
  LPT_PORT=gpio blink >/tmp/blink.out 2>/tmp/blink.err &
  blinker=$!
  d0_becomes 1 && d0_becomes 0 && d0_becomes 1
  kill -TERM $blinker
  wait $blinker || fail "blink ended with status $? on SIGTERM: $(cat /tmp/blink.err)"
  has "$(cat /tmp/blink.out)" "LPT port: GPIO chip /dev/$Chip [pinctrl-bcm2711]"
}
check_liblpt_refused_student() {
  ctl student gpio:$Chip show
  lptctl_said=$ERR
  said=$(su -p -s /bin/sh -c "LPT_PORT='gpio:$Chip' blink" student 2>&1)
  rc=$?
  [ "$rc" = 1 ] || fail "blink as a student outside gpio: status $rc, not 1 ($said)"
  [ "$said" = "$lptctl_said" ] || fail "blink said '$said', lptctl '$lptctl_said'"
  has "$said" "Permission denied"
}
check liblpt_blink_gpio
check liblpt_refused_student

# liblpt's events on the chip: the kernel's edge times on nAck (GPIO20), and pulses of
# 200 us made through the simulator's pull measured within 50 us (events_guest).
check_liblpt_events_gpio() {
  out=$(events_guest gpio gpio:$Chip $Sys/sim_gpio20/pull 2>&1)
  echo "$out" | grep '^MEASURE' || true
  line=$(echo "$out" | grep '^CHECK liblpt_events_gpio ')
  [ "$line" = "CHECK liblpt_events_gpio ok" ] || fail "$(echo "$out" | grep -v '^MEASURE' | sed 's/^CHECK [a-z_]* FAIL; //')"
}
check liblpt_events_gpio
