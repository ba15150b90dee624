# A port asked for in LPT_PORT that cannot be used: lptregs shows one error box
# naming the port and the reason, prints the same on standard error, never
# opens its window or the simulated port, and exits non-zero once the box is
# dismissed. Direct I/O is tried only by a process that has given up the
# raw-I/O capability for good, so no I/O port is ever reached.
source "$E2E_LIB"

CAP_SYS_RAWIO=17
regular="$TMP/parport0"
echo "not a port" >"$regular"

# The prefix that takes CAP_SYS_RAWIO away from lptregs and everything it runs.
no_rawio=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is needed to drop CAP_SYS_RAWIO as root"
  no_rawio=(setpriv --inh-caps=-sys_rawio --bounding-set=-sys_rawio)
fi
eff=$("${no_rawio[@]}" awk '/^CapEff/ {print $2}' /proc/self/status)
(( (16#$eff >> CAP_SYS_RAWIO) & 1 )) && fail "CAP_SYS_RAWIO is still effective under '${no_rawio[*]}' (CapEff $eff)"

# value | what standard error must say
cases=(
  "/dev/nonexistent|open(/dev/nonexistent): No such file or directory — no such device"
  "$regular|$regular is not a parallel port (it is a regular file)"
  "lpt1|LPT_PORT='lpt1' is not a port this program knows"
  "io|LPT_PORT=io cannot be used: ioperm(0x378, 3, 1): "
)

for entry in "${cases[@]}"; do
  value=${entry%%|*}
  reason=${entry#*|}
  echo "case: LPT_PORT=$value" >&2
  LPT_PORT="$value" "${no_rawio[@]}" lptregs >"$TMP/stdout.out" 2>"$TMP/stderr.out" &
  pid=$!
  PIDS+=("$pid")
  box=$(wait_window lptregs "$pid")
  shot "$box" "$TMP/box.png"
  [ "$(pixel "$TMP/box.png" 5 5)" != "" ] || fail "$value: the box could not be captured"
  xdotool search --onlyvisible --name "Регистры" >/dev/null 2>&1 && fail "$value: the window opened"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_exit "$pid"
  status=$EXIT_STATUS
  [ "$status" -ne 0 ] || fail "$value: exit status 0"
  [ "$status" -lt 128 ] || fail "$value: ended by signal $((status - 128))"
  grep -qF -- "$reason" "$TMP/stderr.out" || fail "$value: standard error lacks '$reason': $(cat "$TMP/stderr.out")"
  [ "$(grep -c '^LPT port: ' "$TMP/stderr.out")" -eq 1 ] || fail "$value: not exactly one port line: $(cat "$TMP/stderr.out")"
  grep -q "simulated" "$TMP/stderr.out" && fail "$value: fell back to the simulated port"
  echo "ok: $value -> $(grep '^LPT port: ' "$TMP/stderr.out")"
done

# Where the kernel offers ioperm, the refusal names the missing capability.
grep -q "Function not implemented" "$TMP/stderr.out" || grep -qF "CAP_SYS_RAWIO" "$TMP/stderr.out" \
  || fail "io: the reason names neither the capability nor the missing ioperm: $(cat "$TMP/stderr.out")"
[ "$(cat "$regular")" = "not a port" ] || fail "the file given as a port was changed"
echo "PASS"
