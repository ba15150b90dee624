#!/usr/bin/env bash
# check_logs.sh against ctest logs made here, one case a line: which tests it names.
set -euo pipefail
check=$(dirname "$0")/check_logs.sh
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0

# block N NAME RESULT OUTPUT: one test's block as ctest writes it into LastTest.log.
block() {
  printf '%s/9 Testing: %s\n%s/9 Test: %s\nCommand: "/bin/true"\nOutput:\n' "$1" "$2" "$1" "$2"
  printf -- '----------------------------------------------------------\n%s\n<end of output>\n' "$4"
  printf 'Test time =   0.01 sec\n----------------------------------------------------------\nTest %s.\n\n' "$3"
}

# case: expected names ("" for none) | the blocks, as "NAME RESULT OUTPUT" separated by ';'.
cases=(
  "|quiet Passed all well;other Passed fine"
  "asan|asan Passed ==1==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x1;quiet Passed ok"
  "ubsan|ubsan Passed a.cpp:3:5: runtime error: signed integer overflow"
  "leak|leak Passed ==2==ERROR: LeakSanitizer: detected memory leaks"
  "|failed Failed ==3==ERROR: AddressSanitizer: SEGV on unknown address"
  "one two|one Passed runtime error: shift;between Passed ok;two Passed ERROR: AddressSanitizer: BUS"
)
for c in "${cases[@]}"; do
  want=${c%%|*}
  IFS=';' read -r -a blocks <<<"${c#*|}"
  : >"$TMP/LastTest.log"
  n=0
  for b in "${blocks[@]}"; do
    read -r name result output <<<"$b"
    n=$((n + 1))
    block "$n" "$name" "$result" "$output" >>"$TMP/LastTest.log"
  done
  status=0
  out=$("$check" "$TMP/LastTest.log") || status=$?
  got=$(sed -n 's/^  \([^:]*\): .*/\1/p' <<<"$out" | tr '\n' ' ')
  got=${got% }
  if [ "$got" != "$want" ] || { [ -n "$want" ] && [ "$status" = 0 ]; } || { [ -z "$want" ] && [ "$status" != 0 ]; }; then
    echo "FAIL: ${c#*|}: named '$got' (exit $status), not '$want':"
    echo "$out"
    failures=$((failures + 1))
  fi
done
"$check" "$TMP/none.log" >/dev/null 2>&1 && { echo "FAIL: a missing log passes"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "check_logs.sh names exactly the passing tests with a report, in ${#cases[@]} cases"
[ "$failures" -eq 0 ]
