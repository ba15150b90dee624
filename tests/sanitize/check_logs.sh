#!/usr/bin/env bash
# Fails when a test that passed printed a sanitizer report: ctest judges a test by its
# exit status, and a report in a child whose end the test did not look at, or in one
# that was meant to fault, would pass unseen. A report must always mean a fault.
#   check_logs.sh LASTTEST_LOG   (ctest's Testing/Temporary/LastTest.log)
set -euo pipefail
log=$1
[ -f "$log" ] || { echo "sanitize: no $log to check" >&2; exit 1; }
# A test's block in the log: "N/M Test: NAME", its output, then "Test Passed." or
# "Test Failed." (and the like); the report's first line, per passing test.
found=$(awk '
  / Test: / && $1 ~ /^[0-9]+\/[0-9]+$/ { name = $3; report = "" }
  /ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:/ { if (report == "") report = $0 }
  /^Test Passed\./ && report != "" { print name ": " report }
' "$log")
if [ -n "$found" ]; then
  echo "sanitize: FAILED: these tests passed with a sanitizer report in their output:"
  sed 's/^/  /' <<<"$found"
  exit 1
fi
echo "sanitize: no sanitizer report in the output of any passing test ($(grep -c '^Test Passed\.' "$log") passed)"
