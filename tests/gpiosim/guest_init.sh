#!/bin/busybox sh
# /init of the GPIO guest: the kernel's GPIO character device, on a gpio-sim
# chip named like a Raspberry Pi's, meets the GPIO backend. One line per check,
# "CHECK name ok" or "CHECK name FAIL reasons"; the host names the checks that
# failed or never reported.
. /lib/checks.sh

# ctl [USER] PORT ARGS...: lptctl on PORT, as USER when given; sets OUT, ERR, RC.
ctl() {
  user=""
  case $1 in student|member) user=$1; shift ;; esac
  port=$1; shift
  if [ -n "$user" ]; then
    OUT=$(su -p -s /bin/sh -c "LPT_PORT='$port' lptctl $*" "$user" 2>/tmp/err)
  else
    OUT=$(LPT_PORT="$port" lptctl "$@" 2>/tmp/err)
  fi
  RC=$?
  ERR=$(cat /tmp/err)
}
# refused [USER] PORT TEXT ARGS...: lptctl exits 1 and its notice holds TEXT.
refused() {
  who=""
  case $1 in student|member) who=$1; shift ;; esac
  port=$1 text=$2; shift 2
  ctl $who "$port" "$@"
  [ "$RC" = 1 ] || fail "$who $port $*: status $RC, not 1 ($ERR)"
  has "$ERR" "$text"
}

# --- Two chips: first one whose lines are not a Pi's, then the Pi-like one.
# Its 17 lines carry the Pi's names at offsets of their own, so the map is
# found by name, not by number.
Config=/sys/kernel/config/gpio-sim
make_chip() { # make_chip NAME LABEL LINE-NAMES...
  dir=$Config/$1 label=$2; shift 2
  mkdir $dir $dir/bank0 && echo $# >$dir/bank0/num_lines && echo $label >$dir/bank0/label
  n=0
  for name in "$@"; do mkdir $dir/bank0/line$n && echo $name >$dir/bank0/line$n/name; n=$((n + 1)); done
  echo 1 >$dir/live
}
check_modules_loaded() {
  insmod /lib/modules/configfs.ko || fail "insmod configfs"
  insmod /lib/modules/gpio-sim.ko || fail "insmod gpio-sim: $(dmesg | tail -3)"
  mount -t configfs none /sys/kernel/config || fail "mount configfs"
}
check_chips_live() {
  make_chip other other-board a b c d
  make_chip pi lpt-sim GPIO21 GPIO20 GPIO16 GPIO12 GPIO25 GPIO24 GPIO23 GPIO18 GPIO26 GPIO19 GPIO13 GPIO6 GPIO5 \
    GPIO22 GPIO27 GPIO17 GPIO4
  Chip=$(cat $Config/pi/bank0/chip_name) Other=$(cat $Config/other/bank0/chip_name)
  Sys=/sys/devices/platform/$(cat $Config/pi/dev_name)/$Chip
  [ -c /dev/$Chip ] && [ -c /dev/$Other ] && [ -d $Sys/sim_gpio0 ] || fail "chips $Other $Chip, $Sys: $(ls /dev)"
  [ "$Other" = gpiochip0 ] && [ "$Chip" = gpiochip1 ] || fail "the chips are $Other and $Chip, not gpiochip0 and gpiochip1"
}
check modules_loaded
check chips_live

# --- lptctl on the chip: by the first that has the map's lines, and by label.
check_lptctl_default_chip() {
  ctl gpio show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "GPIO chip /dev/$Chip [lpt-sim], the default Raspberry Pi map (the first chip with the map's lines)"
  has "$OUT" "data 0x00 status 0x7F control 0x00"
}
check_lptctl_by_label() {
  ctl gpio:lpt-sim write data 0xA5
  [ "$RC" = 0 ] && [ -z "$OUT" ] || fail "status $RC: $OUT $ERR"
  has "$ERR" "GPIO chip /dev/$Chip [lpt-sim]"
  ctl gpio:/dev/$Chip read control
  [ "$RC" = 0 ] && [ "$OUT" = 0x00 ] || fail "read control: '$OUT' (status $RC, $ERR)"
}
check lptctl_default_chip
check lptctl_by_label

# --- The port layer in one program: levels, registers, inputs, a timer, rates.
gpiosim_guest all gpio:$Chip $Sys $Config/pi/bank0

# The status inputs as lptctl watch sees them, driven by the simulator's
# pulls. The pulls are set while lptctl holds the lines: its request's pull-up
# bias sets the simulator's pull too, as an internal pull-up would. One line
# changes at a time: two set one after the other could be read between them
# by a watch polling every 10 ms on a slow guest.
check_lptctl_status() {
  LPT_PORT=gpio lptctl watch --interval 10 >/tmp/status 2>/tmp/status.err &
  watcher=$!
  for i in $(seq 50); do [ -s /tmp/status ] && break; sleep 0.1; done
  for step in "pull-down 0" "pull-down 1" "pull-up 0" "pull-up 1"; do # GPIO21 Busy (a low wire reads 1), GPIO20 nAck
    echo ${step% *} >$Sys/sim_gpio${step#* }/pull
    sleep 0.3
  done
  kill -INT $watcher
  wait $watcher || fail "lptctl watch ended with status $?: $(cat /tmp/status.err)"
  seen=$(sed 's/^ *[0-9.]* //' /tmp/status | tr '\n' '|')
  [ "$seen" = "data 0x00 status 0x7F control 0x00|data 0x00 status 0xFF control 0x00|data 0x00 status 0xBF control 0x00|data 0x00 status 0x3F control 0x00|data 0x00 status 0x7F control 0x00|" ] ||
    fail "lptctl watch saw '$seen'"
}
check lptctl_status

# --- Refusals, each naming what to do.
check_in_use_named() {
  LPT_PORT=gpio lptctl watch >/tmp/watch 2>/tmp/watch.err &
  Holder=$!
  for i in $(seq 50); do [ -s /tmp/watch ] && break; sleep 0.1; done
  refused gpio "Device or resource busy — line GPIO4 (D0) is in use by 'lptctl'; close that program first" show
}
check_in_use_released() {
  kill -INT $Holder
  wait $Holder || fail "lptctl watch ended with status $?"
  ctl gpio show
  [ "$RC" = 0 ] || fail "after the holder quit: status $RC, $ERR"
}
check in_use_named
check in_use_released

chgrp 997 /dev/$Chip && chmod 0660 /dev/$Chip
check_user_without_group() {
  refused student gpio:$Chip "open(/dev/$Chip): Permission denied — add yourself to the group 'gpio' and log in again" show
}
check_user_in_group() {
  ctl member gpio:$Chip show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
}
check user_without_group
check user_in_group

check_missing_line() {
  refused gpio:$Other "/dev/$Other [other-board] has no line named GPIO4 for D0 in the default Raspberry Pi map, nor 16 more of the map's lines; give this board's lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE" show
}
check_missing_map_line() {
  printf '# the Pi-like chip, Busy on a line it lacks\n' >/tmp/missing.map
  for s in D0:4 D1:17 D2:27 D3:22 D4:5 D5:6 D6:13 D7:19 nStrobe:26 nAutoFd:18 nInit:23 nSelectIn:24 nError:25 \
           Select:12 PaperOut:16 nAck:20; do
    echo "${s%%:*} = GPIO${s#*:}" >>/tmp/missing.map
  done
  echo "Busy = GPIO99" >>/tmp/missing.map
  refused gpio:lpt-sim:/tmp/missing.map "/dev/$Chip [lpt-sim] has no line named GPIO99 for Busy in /tmp/missing.map" show
  # The same file by offsets where it named GPIO99: the line exists, and the port opens.
  sed -i 's/^Busy = GPIO99$/Busy = 0/' /tmp/missing.map
  ctl gpio:lpt-sim:/tmp/missing.map show
  [ "$RC" = 0 ] || fail "by offset: status $RC, $ERR"
}
check_bad_map() {
  printf 'D0 = GPIO4\n\nD1 GPIO17\n' >/tmp/bad.map
  refused gpio::/tmp/bad.map "LPT_PORT=gpio::/tmp/bad.map cannot be used: /tmp/bad.map:3: 'D1 GPIO17' is not 'signal = line'" show
}
check missing_line
check missing_map_line
check bad_map
. /lib/lptwire_checks.sh

echo "CHECKS DONE"
poweroff -f
