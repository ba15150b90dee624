# orvela opens maximized showing the machine at rest, grey captions and its buttons.
source "$E2E_LIB"

start_program orvela
win=$(wait_window "ORVELA" "$PROGRAM_PID")
xdotool getwindowgeometry "$win" | grep -q "Geometry: 1280x1024" || fail "window not maximized"
shot "$win" "$TMP/start.png"

# Scene points, shown at (100, 100): sensors, the pump, a lamp, the unit's sensors.
expect() {
  local got; got=$(pixel "$TMP/start.png" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1 at ($2,$3) is $got, expected $4"
}
expect PO 277 155 255,0,0
expect PC 333 155 192,220,192
expect SO 568 315 255,0,0
expect SC 508 315 192,220,192
expect pump 670 420 255,255,255
expect Y102 122 207 255,251,240
expect DV 732 223 255,0,0
expect DL 752 223 255,0,0

# The six captions in silver, none lit.
for at in "110 50" "110 70" "400 50" "400 70" "600 50" "600 70"; do
  set -- $at
  [ "$(count_colour "$TMP/start.png" "$1" "$2" 180 16 192,192,192)" -gt 20 ] || fail "caption at $at not silver"
  [ "$(count_colour "$TMP/start.png" "$1" "$2" 180 16 128,0,0)" -eq 0 ] || fail "caption at $at lit"
done

# "Цикл" enabled with its red caption; "Стоп" disabled, so greyed.
[ "$(count_colour "$TMP/start.png" 499 543 62 62 255,0,0)" -gt 20 ] || fail "Цикл not shown enabled"
[ "$(count_colour "$TMP/start.png" 501 608 61 62 255,0,0)" -eq 0 ] || fail "Стоп not shown disabled"
echo "orvela start: ok"
