#!/bin/busybox sh
# /init of the emulated PC: the kernel's own parallel-port drivers meet our
# backends. One line per check, "CHECK name ok" or "CHECK name FAIL reasons";
# the host names the checks that failed or never reported.
. /lib/checks.sh
User=1000 # a user outside every group; the ports' group is 7, named in /etc/group

# ctl [as-user] PORT ARGS...: lptctl on PORT ("-": LPT_PORT unset); sets OUT, ERR, RC.
ctl() {
  runner=""
  case $1 in
    as-user) runner="realport_guest as $User $User -"; shift ;;
    as-member) runner="realport_guest as $User $User 7"; shift ;;
  esac
  port=$1; shift
  if [ "$port" = - ]; then
    OUT=$(env -u LPT_PORT $runner lptctl "$@" 2>/tmp/err)
  else
    OUT=$(env LPT_PORT="$port" $runner lptctl "$@" 2>/tmp/err)
  fi
  RC=$?
  ERR=$(cat /tmp/err)
}
# want PORT EXPECTED ARGS...: lptctl succeeds and prints EXPECTED.
want() {
  port=$1 expected=$2; shift 2
  ctl "$port" "$@"
  [ "$RC" = 0 ] && [ "$OUT" = "$expected" ] || fail "$port $*: '$OUT' (status $RC, $ERR), not '$expected'"
}
# refused PORT TEXT ARGS...: lptctl exits 1 and its notice holds TEXT.
refused() {
  who=""
  case $1 in as-*) who=$1; shift ;; esac
  port=$1 text=$2; shift 2
  ctl $who "$port" "$@"
  [ "$RC" = 1 ] || fail "$who $port $*: status $RC, not 1 ($ERR)"
  case $ERR in *"$text"*) ;; *) fail "$who $port $*: '$ERR' does not say '$text'" ;; esac
}

# --- No parallel port in the machine yet (the drivers are not loaded).
check_noport_fallback() {
  ctl - show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "simulated port 'default'"
  has "$ERR" "LPT_PORT is not set and there is no parallel port device"
}
check_noport_named_refused() {
  refused /dev/parport0 "LPT_PORT=/dev/parport0 cannot be used: open(/dev/parport0): No such file or directory" show
}
check noport_fallback
check noport_named_refused

for m in parport parport_pc ppdev; do insmod /lib/modules/$m.ko || echo "insmod $m failed"; done
for n in 0 1; do chgrp 7 /dev/parport$n && chmod 0660 /dev/parport$n; done

# Which node drives which port: the kernel numbers them in the firmware's order.
node_at() { sed -n "s|.*$1 : \(parport[0-9]*\)\$|/dev/\1|p" /proc/ioports | head -1; }
P378=$(node_at 0378-037a) P278=$(node_at 0278-027a)
check_ports_found() {
  [ -c "$P378" ] && [ -c "$P278" ] || fail "no ppdev nodes for the ports at 0x378 and 0x278: $(cat /proc/ioports)"
}
# Every claim puts the driver's own control state on the lines, whatever was there.
check_claim_resets_control() {
  ctl io write control 0x03
  want io 0xC3 read control
  ctl $P378 read data
  # 0x0C: bit 2 (INIT) set, bits 0, 1, 3 clear, so pins 1, 14, 16 and 17 all
  # moved; bit 4 lets the port interrupt, and 6, 7 read 1.
  want io 0xDC read control
}
# Each bit both ways; every further value is one more program start under emulation.
check_ppdev_data() {
  for v in 0xA5 0x5A; do
    ctl $P378 write data $v
    want $P378 $v read data
    want io $v read data
  done
}
check_ppdev_status() {
  ctl io write control 0x0C
  want $P378 0xD8 read status
  want io 0xD8 read status
}
# What one program leaves on the control lines; the next claim replaces it, so
# the lines are read without one.
check_ppdev_control() {
  for v in 0x05 0x0A; do
    ctl $P378 write control $v
    want io 0xD${v#0x0} read control # bit 4 as the claim left it
  done
}
check_ppdev_direction() {
  ctl $P378 write data 0x3C
  dmesg -c >/dev/null
  ctl $P378 write control 0x24
  want io 0xF4 read control
  want io 0xFF read data # the lines are inputs now, and nothing drives them
  case $(dmesg) in *data_reverse*) fail "the driver was handed control bit 5: $(dmesg)" ;; esac
  ctl io write control 0x04
  want $P378 0x3C read data # a claim turns the lines back to outputs
}
check_ppdev_in_use() {
  LPT_PORT=$P378 lptctl watch >/tmp/watch 2>/tmp/watch.err &
  Holder=$!
  for i in $(seq 50); do [ -s /tmp/watch ] && break; sleep 0.1; done
  refused $P378 "the port is in use by another program" read data
}
check_ppdev_release() {
  kill -INT $Holder
  wait $Holder || fail "lptctl watch ended with status $?"
  want $P378 0x3C read data
}
check_unset_picks_parport0() {
  ctl - show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "parallel port /dev/parport0 (ppdev) (LPT_PORT is not set"
}
check_io_378() {
  ctl io write data 0x3C
  want io 0x3C read data
  want io:0x378 0x3C read data
  want $P378 0x3C read data
}
check_io_278() {
  ctl io:278 write data 0x5A
  want io:278 0x5A read data
  want $P278 0x5A read data
  want io 0x3C read data
  ctl $P278 write control 0x05
  want io:0x278 0xD5 read control
}
check_user_without_group() {
  refused as-user /dev/parport0 "open(/dev/parport0): Permission denied — add yourself to the group 'lp'" show
}
check_user_in_group() {
  ctl as-member /dev/parport0 show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
}
check_unset_unusable_refused() {
  refused as-user - "LPT_PORT is not set and no parallel port could be used: open(/dev/parport0): Permission denied" show
  has "$ERR" "LPT_PORT=sim"
}
check_io_not_root() {
  refused as-user io "ioperm(0x378, 3, 1): Operation not permitted — direct port I/O needs the raw-I/O capability CAP_SYS_RAWIO" show
}
for c in ports_found claim_resets_control ppdev_data ppdev_status ppdev_control ppdev_direction \
         ppdev_in_use ppdev_release unset_picks_parport0 io_378 io_278 \
         user_without_group user_in_group unset_unusable_refused io_not_root; do
  check $c
done
realport_guest ctrlbit ctrlbit_ppdev $P378 378
realport_guest ctrlbit ctrlbit_ppdev_278 $P278 278
realport_guest ctrlbit ctrlbit_io io 378
realport_guest ctrlbit ctrlbit_io_278 io:278 278
realport_guest pulse pulse_ppdev $P378 378
. /lib/liblpt_checks.sh

# The printer driver beside ppdev, as on many desktops.
insmod /lib/modules/lp.ko || echo "insmod lp failed"
check_lp_beside() {
  has "$(dmesg)" "lp0: using parport0"
  ctl /dev/parport0 write data 0x66
  [ "$RC" = 0 ] || fail "beside lp: $ERR"
  want /dev/parport0 0x66 read data
  ctl /dev/parport1 show
  [ "$RC" = 0 ] || fail "beside lp: $ERR"
}
check_lp_node_refused() {
  refused /dev/lp0 "is not a parallel port but the printer driver's device" show
}
check lp_beside
check lp_node_refused
. /lib/lptwire_checks.sh

echo "CHECKS DONE"
poweroff -f
