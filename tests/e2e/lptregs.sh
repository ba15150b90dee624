# lptregs on a real X server: status lamps follow lptsim, a typed value reaches
# the data register.
source "$E2E_LIB"

lptsim reset
lptsim set status 0x55
start_program lptregs
win=$(wait_window "Регистры")
sleep 0.3
shot "$win" "$TMP/status.png"

# Bit k of the status register lights the lamp at (160, 45 + 25k).
for k in 0 1 2 3 4 5 6 7; do
  want="240,240,240"; [ $(( (0x55 >> k) & 1 )) -eq 1 ] && want="255,0,0"
  got=$(pixel "$TMP/status.png" 160 $((45 + 25 * k)))
  [ "$got" = "$want" ] || fail "status bit $k lamp is $got, want $want"
done

type_into "$win" 42 281 "77"
click "$win" 40 319
sleep 0.3
lptsim show | grep -q "^data 0x4D " || fail "data register after entry: $(lptsim show)"

sleep 0.2
shot "$win" "$TMP/data.png"
for k in 0 1 2 3 4 5 6 7; do
  want="240,240,240"; [ $(( (77 >> k) & 1 )) -eq 1 ] && want="255,0,0"
  got=$(pixel "$TMP/data.png" 40 $((45 + 25 * k)))
  [ "$got" = "$want" ] || fail "data bit $k lamp is $got, want $want"
done
echo "lptregs end-to-end: ok"
