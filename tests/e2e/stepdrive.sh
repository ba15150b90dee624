#!/usr/bin/env bash
# stepdrive on a real X server: started from the Start status line, the phase
# pattern read back from the port's journal, stopped from the Stop line.
source "$E2E_LIB"

mode_red()   { count_colour "$1" 240 272 80 20 255,0,0; }
mode_green() { count_colour "$1" 240 272 80 20 0,128,0; }

lptsim reset
start_program stepdrive
win=$(wait_window "Управление" "$PROGRAM_PID")

shot "$win" "$TMP/idle.png"
[ "$(mode_red "$TMP/idle.png")" -gt 20 ] || fail "mode does not read red at start"
[ "$(mode_green "$TMP/idle.png")" -eq 0 ] || fail "mode is green before any run"
[ -z "$(lptsim log | awk '$2 == "data"')" ] || fail "data register written at start-up"

# Start from the status line, then let go of it.
lptsim set status 0xF7
wait_data "!=" 0x00
lptsim set status 0xFF
sleep 0.5
# The journal at once, with what lptsim says of it in its place: it holds some 8 s at
# 32 000 writes a second, so read now the writes cannot lap the reader (a screenshot
# first can take seconds on a loaded machine).
lptsim log >"$TMP/journal" 2>&1
shot "$win" "$TMP/running.png"
[ "$(mode_green "$TMP/running.png")" -gt 20 ] || fail "mode does not read green during the run"

# The journal: one coil at a time, 1 2 4 8 in turn, 32 passes each at 1000 Hz. Only
# what it kept is judged: a loss (lptsim says how many entries, where they were) ends
# a stretch, and the first and last step of each stretch may be cut, as may the
# journal's first by its bound and its last by the read.
lost=$(sed -n 's/^lptsim: \([0-9]*\) entries lost.*/\1/p' "$TMP/journal" | awk '{n += $1} END {print n + 0}')
awk '
  function stretch(  i) { for (i = 2; i < n; ++i) print count[i], value[i]; if (n) print "--"; n = 0 }
  /^lptsim: / { stretch(); next }
  $2 != "data" { next }
  n && value[n] == $3 { ++count[n]; next }
  { ++n; value[n] = $3; count[n] = 1 }
  END { stretch() }
' "$TMP/journal" >"$TMP/runs"
steps=$(grep -vc -- '^--$' "$TMP/runs" || true)
if [ "$lost" -gt 0 ]; then
  echo "$lost entries lost: the journal overwrote them before lptsim read them; judging the $steps whole steps kept"
fi
if [ "$steps" -lt 100 ]; then
  [ "$lost" -gt 0 ] && fail "$lost journal entries lost: only $steps whole phase steps kept, too few to judge"
  fail "too few phase steps in the journal: $steps"
fi
awk '
  BEGIN { next_of["0x01"] = "0x02"; next_of["0x02"] = "0x04"; next_of["0x04"] = "0x08"; next_of["0x08"] = "0x01" }
  $0 == "--" { prev = ""; next }
  $1 != 32 { print "a step of " $1 " passes at line " NR; bad = 1; exit }
  !($2 in next_of) { print "pattern " $2 " at line " NR; bad = 1; exit }
  prev != "" && next_of[prev] != $2 { print prev " followed by " $2 " at line " NR; bad = 1; exit }
  { prev = $2 }
  END { exit bad }
' "$TMP/runs" || fail "phase pattern is wrong"

# Stop from the status line: the coils go off and stay off.
lptsim set status 0xEF
wait_data "=" 0x00
lptsim set status 0x7F
sleep 0.3
writes=$(lptsim log | awk '$2 == "data"' | wc -l)
last=$(last_data_write)
[ "$last" = "0x00" ] || fail "last data write is $last, not 0x00"
sleep 0.3
[ "$(lptsim log | awk '$2 == "data"' | wc -l)" -eq "$writes" ] || fail "data still written after Stop"

shot "$win" "$TMP/stopped.png"
[ "$(mode_red "$TMP/stopped.png")" -gt 20 ] || fail "mode does not read red after Stop"
# The measured frequency replaced the 0 that stood there.
convert "$TMP/idle.png" -crop 60x24+272+152 +repage "$TMP/f0.png"
convert "$TMP/stopped.png" -crop 60x24+272+152 +repage "$TMP/f1.png"
[ "$(compare -metric AE "$TMP/f0.png" "$TMP/f1.png" null: 2>&1 || true)" != "0" ] || fail "measured frequency not shown"

running "$PROGRAM_PID" || fail "stepdrive exited"
echo "stepdrive e2e ok"
