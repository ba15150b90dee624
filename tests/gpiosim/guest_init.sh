#!/bin/busybox sh
# /init of the GPIO guest: the kernel's GPIO character device, on gpio-sim
# chips named and labelled as Raspberry Pi boards' device trees name them,
# meets the GPIO backend. One line per check,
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

# --- A Raspberry Pi 4's two chips, as Debian's kernel makes them from the
# board's device tree (/boards/BOARD: "LABEL LINES NAME0|NAME1|..." a chip):
# the controller, whose offsets are the BCM numbers, then the firmware's expander.
Config=/sys/kernel/config/gpio-sim
make_chip() { # make_chip NAME LABEL LINES 'NAME0|NAME1|...': an empty name leaves the line unnamed
  dir=$Config/$1
  mkdir $dir $dir/bank0 && echo $3 >$dir/bank0/num_lines && echo $2 >$dir/bank0/label
  n=0 old=$IFS
  set -f; IFS='|'
  for name in $4; do
    [ -z "$name" ] || { mkdir $dir/bank0/line$n && echo "$name" >$dir/bank0/line$n/name; }
    n=$((n + 1))
  done
  IFS=$old; set +f
  echo 1 >$dir/live
}
# make_board PREFIX BOARD: the board's chips as PREFIX0, PREFIX1...; their nodes in Nodes.
make_board() {
  i=0 Nodes=""
  while read -r label lines names; do
    make_chip $1$i $label $lines "$names" || fail "chip $label of $2"
    Nodes="$Nodes $(cat $Config/$1$i/bank0/chip_name)"
    i=$((i + 1))
  done </boards/$2
}
remove_chips() { # remove_chips NAME...
  for c in "$@"; do
    echo 0 >$Config/$c/live
    for l in $Config/$c/bank0/line*; do [ ! -d "$l" ] || rmdir "$l"; done
    rmdir $Config/$c/bank0 $Config/$c || fail "cannot remove chip $c"
  done
}
# sim_dir NAME: the chip's device directory (sim_gpioN/).
sim_dir() { echo /sys/devices/platform/$(cat $Config/$1/dev_name)/$(cat $Config/$1/bank0/chip_name); }
check_modules_loaded() {
  insmod /lib/modules/configfs.ko || fail "insmod configfs"
  insmod /lib/modules/gpio-sim.ko || fail "insmod gpio-sim: $(dmesg | tail -3)"
  mount -t configfs none /sys/kernel/config || fail "mount configfs"
}
check_chips_live() {
  make_board pi bcm2711-rpi-4-b
  Chip=$(cat $Config/pi0/bank0/chip_name) Other=$(cat $Config/pi1/bank0/chip_name)
  Sys=$(sim_dir pi0)
  [ -c /dev/$Chip ] && [ -c /dev/$Other ] && [ -d $Sys/sim_gpio0 ] || fail "chips $Chip $Other, $Sys: $(ls /dev)"
  [ "$Chip" = gpiochip0 ] && [ "$Other" = gpiochip1 ] || fail "the chips are $Chip and $Other, not gpiochip0 and gpiochip1"
}
check modules_loaded
check chips_live

# --- lptctl on the chip: by the first that has the map's lines, and by label.
check_lptctl_default_chip() {
  ctl gpio show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "GPIO chip /dev/$Chip [pinctrl-bcm2711], the default Raspberry Pi map, lines taken by BCM number (the first chip with the map's lines)"
  has "$OUT" "data 0x00 status 0x7F control 0x00"
}
check_lptctl_by_label() {
  ctl gpio:pinctrl-bcm2711 write data 0xA5
  [ "$RC" = 0 ] && [ -z "$OUT" ] || fail "status $RC: $OUT $ERR"
  has "$ERR" "GPIO chip /dev/$Chip [pinctrl-bcm2711]"
  ctl gpio:/dev/$Chip read control
  [ "$RC" = 0 ] && [ "$OUT" = 0x00 ] || fail "read control: '$OUT' (status $RC, $ERR)"
}
check lptctl_default_chip
check lptctl_by_label

# --- The port layer in one program: levels, registers, inputs, a timer, rates.
gpiosim_guest all gpio:$Chip $Sys $Config/pi0/bank0

# The status inputs as lptctl watch sees them, driven by the simulator's
# pulls. The pulls are set while lptctl holds the lines: its request's pull-up
# bias sets the simulator's pull too, as an internal pull-up would. One line
# changes at a time: two set one after the other could be read between them
# by a watch polling every 10 ms on a slow guest.
check_lptctl_status() {
  LPT_PORT=gpio lptctl watch --interval 10 >/tmp/status 2>/tmp/status.err &
  watcher=$!
  for i in $(seq 50); do [ -s /tmp/status ] && break; sleep 0.1; done
  for step in "pull-down 21" "pull-down 20" "pull-up 21" "pull-up 20"; do # GPIO21 Busy (a low wire reads 1), GPIO20 nAck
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
  refused gpio:$Other "/dev/$Other [raspberrypi-exp-gpio] has no line named GPIO4 or GPIO_GCLK for D0 in the default Raspberry Pi map, nor 16 more of the map's lines; give this board's lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE" show
}
check_missing_map_line() {
  printf '# the Pi 4 by its names, Busy on a line it lacks\n' >/tmp/missing.map
  for s in D0:GPIO_GCLK D1:GPIO17 D2:GPIO27 D3:GPIO22 D4:GPIO5 D5:GPIO6 D6:GPIO13 D7:GPIO19 nStrobe:GPIO26 \
           nAutoFd:GPIO18 nInit:GPIO23 nSelectIn:GPIO24 nError:GPIO25 Select:GPIO12 PaperOut:GPIO16 nAck:GPIO20; do
    echo "${s%%:*} = ${s#*:}" >>/tmp/missing.map
  done
  echo "Busy = GPIO99" >>/tmp/missing.map
  refused gpio:pinctrl-bcm2711:/tmp/missing.map "/dev/$Chip [pinctrl-bcm2711] has no line named GPIO99 for Busy in /tmp/missing.map" show
  # The same file by offsets where it named GPIO99: the line exists, and the port opens.
  sed -i 's/^Busy = GPIO99$/Busy = 0/' /tmp/missing.map
  ctl gpio:pinctrl-bcm2711:/tmp/missing.map show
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

. /lib/liblpt_checks.sh

# --- What lptctl gpio lists: both chips, and the lines the port takes with
# their holder, while another lptctl holds them.
check_lptctl_gpio() {
  LPT_PORT=gpio lptctl watch >/tmp/watch 2>/tmp/watch.err &
  holder=$!
  for i in $(seq 50); do [ -s /tmp/watch ] && break; sleep 0.1; done
  ctl gpio gpio
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$OUT" "/dev/$Chip [pinctrl-bcm2711], 58 lines: the default Raspberry Pi map fits, lines taken by BCM number"
  has "$OUT" "/dev/$Other [raspberrypi-exp-gpio], 8 lines: the default Raspberry Pi map does not fit: no line named GPIO4 or GPIO_GCLK for D0"
  has "$OUT" "LPT_PORT=gpio takes /dev/$Chip [pinctrl-bcm2711]: lines taken by BCM number"
  has "$OUT" "  D0         GPIO_GCLK             4    7  'lptctl'"
  has "$OUT" "  nAck       GPIO20               20   38  'lptctl'"
  kill -INT $holder
  wait $holder || fail "lptctl watch ended with status $?"
  ctl gpio:$Other gpio
  [ "$RC" = 1 ] || fail "gpio:$Other: status $RC, not 1"
  has "$OUT" "LPT_PORT=gpio:$Other takes no chip: the default Raspberry Pi map does not fit /dev/$Other"
}
check lptctl_gpio
remove_chips pi0 pi1

# --- Each board's chips as its device tree names them: the default map opens
# the controller by BCM number, and a write reaches line 4.
board_check() { # board_check BOARD
  make_board b $1
  first=${Nodes# } && first=${first%% *}
  read -r label lines names </boards/$1
  ctl gpio show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "GPIO chip /dev/$first [$label], the default Raspberry Pi map, lines taken by BCM number (the first chip with the map's lines)"
  [ "$OUT" = "data 0x00 status 0x7F control 0x00" ] || fail "show: '$OUT'"
  out=$(gpiosim_guest line4 gpio $(sim_dir b0)) || fail "line 4$out"
  ctl gpio gpio
  has "$OUT" "$(printf '  %-10s %-16s %6s %4s  %s' D0 "$(echo "$names" | cut -d'|' -f5)" 4 7 -)"
  remove_chips $(i=0; for n in $Nodes; do echo b$i; i=$((i + 1)); done)
}
for board in /boards/*; do
  board=${board#/boards/} id=$(echo ${board#/boards/} | tr - _)
  eval "check_board_$id() { board_check $board; }"
  check board_$id
done

# The Pi 3 B's names on a chip whose label the map does not know: found by name.
check_by_name_elsewhere() {
  read -r label lines names </boards/bcm2837-rpi-3-b
  make_chip named pi3-names $lines "$names"
  ctl gpio:pi3-names show
  [ "$RC" = 0 ] || fail "status $RC: $ERR"
  has "$ERR" "[pi3-names], the default Raspberry Pi map, lines found by name"
  out=$(gpiosim_guest line4 gpio:pi3-names $(sim_dir named)) || fail "line 4$out"
  remove_chips named
}
check by_name_elsewhere

# --- Refused with their reasons, on chips made up for them: a 26-pin Pi 1's
# controller, whose tree names the lines its header lacks otherwise, and a Pi 5
# on Debian's kernel, which has no chip for its header at all.
check_pi1_26_pin() {
  make_chip pi1 pinctrl-bcm2835 54 "SDA0|SCL0|SDA1|SCL1|GPIO_GCLK|CAM_GPIO1|LAN_RUN|SPI_CE1_N|SPI_CE0_N|SPI_MISO|SPI_MOSI|SPI_SCLK|NC|NC|TXD0|RXD0|STATUS_LED_N|GPIO17|GPIO18|NC|NC|CAM_GPIO0|GPIO22|GPIO23|GPIO24|GPIO25|NC|CAM_GPIO"
  refused gpio "LPT_PORT=gpio cannot be used: /dev/$(cat $Config/pi1/bank0/chip_name) [pinctrl-bcm2835]: this board's header carries only 7 of the 17 lines of the default Raspberry Pi map (line 27, D2's, is named CAM_GPIO, not GPIO27, and 9 more are named otherwise), as a 26-pin Raspberry Pi 1 A or B; give the 17 signals lines of its header in a map file: LPT_PORT=gpio:CHIP:MAPFILE" show
  remove_chips pi1
}
check_pi5_debian_kernel() {
  mkdir -p /tmp/fw/devicetree/base
  printf 'raspberrypi,5-model-b\000brcm,bcm2712\000' >/tmp/fw/devicetree/base/compatible
  mount --bind /tmp/fw /sys/firmware || fail "cannot stand a device tree in for /sys/firmware"
  refused gpio "LPT_PORT=gpio cannot be used: this Raspberry Pi 5's header is wired to its RP1 chip, and this kernel has no GPIO driver for RP1" show
  ctl gpio gpio
  [ "$RC" = 1 ] || fail "lptctl gpio: status $RC, not 1"
  has "$OUT" "board: raspberrypi,5-model-b (brcm,bcm2712)"
  has "$OUT" "LPT_PORT=gpio takes no chip: this Raspberry Pi 5's header"
  umount /sys/firmware
}
check pi1_26_pin
check pi5_debian_kernel

echo "CHECKS DONE"
poweroff -f
