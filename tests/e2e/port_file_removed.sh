# The port file removed under a running lptregs: lptsim remove warns that lptregs
# uses it, lptregs says so in its caption and on standard error within a second,
# and joins the new file as soon as one is made (its writes reach it).
source "$E2E_LIB"

lptsim reset
start_program lptregs
win=$(wait_window "Регистры" "$PROGRAM_PID")

lptsim remove >"$TMP/remove.out" 2>"$TMP/remove.err" || fail "lptsim remove: $(cat "$TMP/remove.err")"
grep -q "^removed the simulated port" "$TMP/remove.out" || fail "remove said: $(cat "$TMP/remove.out")"
grep -q "still in use by lptregs (pid $PROGRAM_PID)" "$TMP/remove.err" || fail "no warning: $(cat "$TMP/remove.err")"

# wait_title TEXT: the window's caption has TEXT (=) or has it no more (!=), within 2 s.
wait_title() {
  for _ in $(seq 1 20); do
    local t; t=$(xdotool getwindowname "$win")
    if [ "$1" = "=" ] && [[ "$t" == *"$2"* ]]; then return 0; fi
    if [ "$1" = "!=" ] && [[ "$t" != *"$2"* ]]; then return 0; fi
    sleep 0.1
  done
  fail "caption '$(xdotool getwindowname "$win")' never $1 '$2'"
}
wait_title = "[LPT port file removed"
grep -q "was removed: this program is left alone on its old copy" "$TMP/lptregs.out" || fail "nothing on standard error"

lptsim set status 0x55 # makes a new port file
wait_title != "[LPT port file"
grep -q "joined the new simulated port" "$TMP/lptregs.out" || fail "no word of joining"

type_into "$win" 42 281 "77"
click "$win" 40 319
sleep 0.3
lptsim show | grep -q "^data 0x4D status 0x55 " || fail "lptregs's write did not reach the new file: $(lptsim show)"
echo "port file removed end-to-end: ok"
