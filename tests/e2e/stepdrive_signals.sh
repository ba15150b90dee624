#!/usr/bin/env bash
# stepdrive ended from outside during a run: SIGTERM and SIGINT end the run as Stop
# does (the coils off) and the program with 128 + the signal; a display that goes
# away leaves the coils off too.
source "$E2E_LIB"

# run_then CAUSE [box]: starts stepdrive, starts a run from the Start line, with
# "box" opens an error box inside the run (+50 Гц on a field that holds no number),
# and ends it by CAUSE.
run_then() {
  lptsim reset
  start_program stepdrive
  local win; win=$(wait_window "Управление" "$PROGRAM_PID")
  lptsim set status 0xF7
  wait_data "!=" 0x00
  lptsim set status 0xFF
  sleep 0.3
  [ "$(data_value)" != 0x00 ] || fail "no run in progress before $1"
  if [ "${2:-}" = box ]; then
    type_into "$win" 130 166 "x"
    lptsim set status 0xDF
    wait_window "^Stepdrive$" "$PROGRAM_PID" >/dev/null
    lptsim set status 0xFF
  fi
  case "$1" in
    TERM | INT) kill -s "$1" "$PROGRAM_PID" ;;
    display) kill "$OWN_XVFB" ;;
  esac
  wait_exit "$PROGRAM_PID"
  [ "$(last_data_write)" = 0x00 ] || fail "after $1 the last data write is $(last_data_write), not 0x00"
  [ "$(data_value)" = 0x00 ] || fail "after $1 the data register holds $(data_value)"
}

run_then TERM
[ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM, not 143"
run_then INT
[ "$EXIT_STATUS" -eq 130 ] || fail "exit status $EXIT_STATUS after SIGINT, not 130"
# A box open in the run would hold it until a person answers: the signal closes it.
run_then TERM box
[ "$EXIT_STATUS" -eq 143 ] || fail "exit status $EXIT_STATUS after SIGTERM with a box open, not 143"

# A display of its own, to take away.
exec 3<> "$TMP/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -noreset >/dev/null 2>&1 &
OWN_XVFB=$!
PIDS+=("$OWN_XVFB")
for _ in $(seq 1 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$TMP/display")"
wait_display
run_then display
[ "$EXIT_STATUS" -ne 0 ] || fail "stepdrive exited with status 0 after losing its display"
echo "stepdrive signals e2e ok"
