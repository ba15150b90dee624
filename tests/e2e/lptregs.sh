# lptregs on a real X server: status lamps follow lptsim, a typed value reaches
# the data register.
source "$E2E_LIB"

lptsim reset
lptsim set status 0x55
start_program lptregs
win=$(wait_window "Регистры" "$PROGRAM_PID")
sleep 0.3
shot "$win" "$TMP/status.png"

# check_column SHOT X VALUE NAME: bit k of VALUE lights the lamp at (X, 45 + 25k).
check_column() {
  for k in 0 1 2 3 4 5 6 7; do
    local want="240,240,240"
    [ $(( ($3 >> k) & 1 )) -eq 1 ] && want="255,0,0"
    local got; got=$(pixel "$1" "$2" $((45 + 25 * k)))
    [ "$got" = "$want" ] || fail "$4 bit $k lamp is $got, want $want"
  done
}

check_column "$TMP/status.png" 160 0x55 status

type_into "$win" 42 281 "77"
click "$win" 40 319
sleep 0.3
lptsim show | grep -q "^data 0x4D " || fail "data register after entry: $(lptsim show)"

sleep 0.2
shot "$win" "$TMP/data.png"
check_column "$TMP/data.png" 40 77 data
echo "lptregs end-to-end: ok"
