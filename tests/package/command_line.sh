# The command-line conventions of one installed program, as a table of cases:
#   command_line.sh VERSION KIND PROGRAM
# KIND is "window" for a windowed program, which must also say in one
# line that no display can be opened, or "tool". Every case runs without a display,
# so answering --help or --version must not need one.
set -euo pipefail
version=$1 kind=$2 program=$(realpath "$3")
name=$(basename "$program")
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The cases are the source's words: no language, whatever the caller's.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
export LPT_PORT="sim:cli-$$"

# args | exit status | standard output (extended regex, "^$": empty) | standard error
cases=(
  "--help|0|[Uu]sage:.*$name|^$"
  "--version|0|^$name \\(LPT suite\\) $version\$|^$"
  "--no-such-option|2|^$|[Uu]sage:"
)
# No arguments and no display: one line saying what to do instead of Qt's abort.
[ "$kind" = window ] && cases+=("|1|^$|^$name: .*QT_QPA_PLATFORM=offscreen")

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r args want_status want_out want_err <<<"$row"
  status=0
  # shellcheck disable=SC2086 # the arguments are one word or none
  (cd / && exec "$program" $args) >"$TMP/out" 2>"$TMP/err" </dev/null || status=$?
  problem=""
  [ "$status" = "$want_status" ] || problem+=" exit status $status, not $want_status;"
  if [ "$want_out" = '^$' ]; then [ ! -s "$TMP/out" ] || problem+=" standard output not empty;"
  else grep -Eq -- "$want_out" "$TMP/out" || problem+=" standard output lacks /$want_out/;"; fi
  if [ "$want_err" = '^$' ]; then [ ! -s "$TMP/err" ] || problem+=" standard error not empty;"
  else grep -Eq -- "$want_err" "$TMP/err" || problem+=" standard error lacks /$want_err/;"; fi
  if [ -z "$args" ] && [ "$(wc -l <"$TMP/err")" -ne 1 ]; then problem+=" standard error is not one line;"; fi
  if [ -n "$problem" ]; then
    echo "FAIL $name ${args:-(no display)}:$problem"
    sed 's/^/  out: /' "$TMP/out"; sed 's/^/  err: /' "$TMP/err"
    failures=$((failures + 1))
  else
    echo "ok   $name ${args:-(no display)}"
  fi
done
# An argument a terminal would act on comes back quoted and escaped, never as it is.
status=0
(cd / && exec "$program" $'--bad\e[31m\n') >"$TMP/out" 2>"$TMP/err" </dev/null || status=$?
if [ "$status" != 2 ] || ! grep -qF "'--bad\e[31m\n'" "$TMP/err" || LC_ALL=C grep -q '[[:cntrl:]]' "$TMP/err"; then
  echo "FAIL $name \$'--bad\\e[31m\\n': status $status (2 wanted), or the argument not quoted and escaped"
  sed -n l "$TMP/err"
  failures=$((failures + 1))
else
  echo "ok   $name \$'--bad\\e[31m\\n'"
fi
[ "$failures" -eq 0 ]
