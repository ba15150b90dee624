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
