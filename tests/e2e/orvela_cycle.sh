# The automatic cycle animates while the window's thread plays it, and Stop ends it
# when the cycle in progress has finished.
source "$E2E_LIB"

start_program orvela
win=$(wait_window "ORVELA" "$PROGRAM_PID")
click "$win" 530 574   # Цикл

# Screenshots during the cycles: the mould closed (PC red) and the ejector running
# (its caption lit) are only ever on the screen while a cycle is being played.
closed=0; ejecting=0
for i in $(seq 1 60); do
  shot "$win" "$TMP/c.png"
  [ "$(pixel "$TMP/c.png" 333 155)" = "255,0,0" ] && closed=1
  [ "$(count_colour "$TMP/c.png" 600 50 180 16 128,0,0)" -gt 20 ] && ejecting=1
  [ $closed = 1 ] && [ $ejecting = 1 ] && break
  sleep 0.2
done
[ $closed = 1 ] || fail "never saw the mould closed during the cycle"
[ $ejecting = 1 ] || fail "never saw the ejector running during the cycle"

click "$win" 531 639   # Стоп
# Stop waits for the cycle in progress, then brings the nozzle back.
for _ in $(seq 1 80); do
  shot "$win" "$TMP/s.png"
  [ "$(pixel "$TMP/s.png" 568 315)" = "255,0,0" ] && [ "$(count_colour "$TMP/s.png" 499 543 62 62 255,0,0)" -gt 20 ] && break
  sleep 0.25
done
[ "$(pixel "$TMP/s.png" 568 315)" = "255,0,0" ] || fail "SO not red after Stop"
[ "$(pixel "$TMP/s.png" 508 315)" = "255,220,185" ] || fail "SC not peach after Stop"
[ "$(pixel "$TMP/s.png" 277 155)" = "255,0,0" ] || fail "mould not open after Stop"
[ "$(pixel "$TMP/s.png" 732 223)" = "255,0,0" ] || fail "unit not back after Stop"
[ "$(count_colour "$TMP/s.png" 501 608 61 62 255,0,0)" -eq 0 ] || fail "Стоп still enabled"
# No further cycle: the mould stays open.
sleep 2
shot "$win" "$TMP/later.png"
[ "$(pixel "$TMP/later.png" 277 155)" = "255,0,0" ] || fail "a cycle ran after Stop"
[ "$(pixel "$TMP/later.png" 122 207)" != "255,0,0" ] || fail "the mould moves after Stop"
echo "orvela cycle: ok"
