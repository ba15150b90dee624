# Sourced by a guest's /init: the file systems, the programs' search paths,
# and one line per check, "CHECK name ok" or "CHECK name FAIL reasons"; the
# host names the checks that failed or never reported.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/shm /tmp && mount -t tmpfs shm /dev/shm && mount -t tmpfs tmp /tmp
export PATH=/bin LD_LIBRARY_PATH=/lib
echo "BOOTED $(cut -d' ' -f1 /proc/uptime)"

why=""
fail() { why="$why; $*"; }
check() { # check NAME: runs check_NAME, whose failures collect in $why
  why=""
  "check_$1"
  if [ -z "$why" ]; then echo "CHECK $1 ok"; else echo "CHECK $1 FAIL$why"; fi
}
has() { case $1 in *"$2"*) ;; *) fail "'$1' does not say '$2'" ;; esac }

# start_lab LOG: lptlab with no display (Qt's offscreen platform) and LPT_PORT
# unset, its standard error in LOG, its pid in Lab.
start_lab() {
  mkdir -p -m 0700 /tmp/xdg
  env -u LPT_PORT QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/qt/plugins FONTCONFIG_FILE=/etc/fonts/fonts.conf \
    HOME=/tmp XDG_RUNTIME_DIR=/tmp/xdg lptlab >/dev/null 2>"$1" &
  Lab=$!
}
# uptime_cs: the time since boot, in hundredths of a second.
uptime_cs() { read -r up _ </proc/uptime; echo "${up%.*}${up#*.}" | sed 's/^0*//;s/^$/0/'; }
# said_within CS FILE TEXT: TEXT shows in FILE within CS hundredths of a second
# of now (looked for every 50 ms, up to 5 s); says how long it took in Took (cs).
said_within() {
  start=$(uptime_cs) Took=""
  while :; do
    now=$(uptime_cs)
    grep -qF "$3" "$2" 2>/dev/null && { Took=$((now - start)); [ "$Took" -le "$1" ]; return; }
    [ $((now - start)) -gt 500 ] && return 1
    sleep 0.05
  done
}
