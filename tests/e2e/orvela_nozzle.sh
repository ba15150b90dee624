# "Сопло <-" moves the injection unit forward: SC turns red, SO peach.
source "$E2E_LIB"

start_program orvela
win=$(wait_window "ORVELA" "$PROGRAM_PID")
click "$win" 387 573

# The move takes about a second; wait for its end.
for _ in $(seq 1 40); do
  shot "$win" "$TMP/after.png"
  [ "$(pixel "$TMP/after.png" 508 315)" = "255,0,0" ] && break
  sleep 0.25
done
[ "$(pixel "$TMP/after.png" 508 315)" = "255,0,0" ] || fail "SC not red: $(pixel "$TMP/after.png" 508 315)"
[ "$(pixel "$TMP/after.png" 568 315)" = "255,220,185" ] || fail "SO not peach: $(pixel "$TMP/after.png" 568 315)"
# The unit stands forward: its sensor DV 58 pixels further left, lamps off, pump idle.
[ "$(pixel "$TMP/after.png" 674 223)" = "255,0,0" ] || fail "DV not at the forward place"
[ "$(pixel "$TMP/after.png" 490 163)" = "242,242,242" ] || fail "Y271 not off: $(pixel "$TMP/after.png" 490 163)"
[ "$(pixel "$TMP/after.png" 670 420)" = "255,240,248" ] || fail "pump not idle: $(pixel "$TMP/after.png" 670 420)"
echo "orvela nozzle: ok"
