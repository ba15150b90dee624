# The README's entry points, typed as a user types them, through the real ./run:
#   frontdoor.sh CASE SOURCE_DIR BUILD_DIR VERSION
# programs: ./run PROGRAM ARGS... starts that program with those arguments, on this
#           (built) tree; every program and tool answers --version in one form.
# usage:    ./run with no command or an unknown one prints its usage, status 2.
# commands: what ./run test, package, bench, worksheets and PROGRAM install and run (--dry-run:
#           ./run test cannot run inside a test, and nothing here may install).
# twice:    two ./run PROGRAM --version typed at once in a fresh copy of the source, as the
#           README's quick start has a user start lptlab and a program: one builds, the
#           other says it waits, and both start their program.
set -euo pipefail
case=$1 source=$2 build=$3 version=$4
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LPT_BUILD_DIR
export LPT_PORT="sim:frontdoor-$$"
programs=(lptregs pulsegen stepdrive orvela lptlab)
jobs=$(nproc)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# typed [ENV=VALUE...] -- ARGS...: runs ./run ARGS in the source folder as a user
# would; sets status, out and err.
typed() {
  local env=()
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  status=0
  (cd "$source" && env "${env[@]}" ./run "$@") >"$TMP/out" 2>"$TMP/err" </dev/null || status=$?
  out=$(cat "$TMP/out") err=$(cat "$TMP/err")
}

# show ARGS...: what the last ./run said (the end of it: a build's progress is long).
show() {
  echo "  ./run $* -> status $status"
  tail -n 15 "$TMP/out" | sed 's/^/  out: /'
  tail -n 15 "$TMP/err" | sed 's/^/  err: /'
}

# field NAME: the words of the dry run's line "NAME: ...".
field() { sed -n "s/^$1: //p" "$TMP/out"; }

# has LIST WORD...: whether every WORD is in the space-separated LIST.
has() {
  local list=" $1 " word
  shift
  for word in "$@"; do [[ "$list" == *" $word "* ]] || return 1; done
}

# lacks LIST WORD...: the words of WORD... that are in LIST, printed; status 1 if any.
lacks() {
  local list=" $1 " word found=()
  shift
  for word in "$@"; do [[ "$list" != *" $word "* ]] || found+=("$word"); done
  echo "${found[*]}"
  [ ${#found[@]} -eq 0 ]
}

# readme_set NAME: the packages the README lists for its NAME set ("**run set**: ... (`...`)").
readme_set() { tr '\n' ' ' <"$source/README.md" | sed -n "s/.*\*\*$1 set\*\*[^\`]*\`\([^\`]*\)\`.*/\1/p" | tr -s ' '; }

# Packages a program needs to build and run, and some that only the tests, the benchmarks
# or the Debian package need.
building=(cmake g++ qt6-base-dev)
testing=(libgtest-dev libgmock-dev xvfb xdotool qemu-system-x86 busybox-static)
benching=(libbenchmark-dev)
packaging=(dpkg-dev man-db appstream desktop-file-utils python3-dev)
printing=(python3-markdown weasyprint poppler-utils)

case "$case" in
programs)
  # This tree is built and its packages are there: an attempt to install is a failure.
  mkdir "$TMP/no-install"
  for cmd in apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*: ./run tried to install inside a test" >&2\nexit 1\n' "$cmd" >"$TMP/no-install/$cmd"
    chmod +x "$TMP/no-install/$cmd"
  done
  export PATH="$TMP/no-install:$PATH"
  for p in "${programs[@]}"; do
    typed LPT_BUILD_DIR="$build" -- "$p" --version
    if [ "$status" != 0 ] || [ "$out" != "$p (LPT suite) $version" ]; then
      show "$p" --version
      fail "./run $p --version did not print '$p (LPT suite) $version' with status 0"
    else
      echo "ok   ./run $p --version"
    fi
  done
  # Every argument reaches the program, in order: it refuses the second one itself.
  typed LPT_BUILD_DIR="$build" -- lptregs --version --no-such-option
  if [ "$status" != 2 ] || [ -n "$out" ] || [[ "$err" != *"lptregs: unknown option '--no-such-option'"* ]]; then
    show lptregs --version --no-such-option
    fail "./run lptregs did not pass both its arguments to lptregs"
  else
    echo "ok   ./run lptregs --version --no-such-option"
  fi
  # The shell tools, run by name from the build, answer in the same form.
  for tool in lptsim lptctl; do
    line=$("$build/bin/$tool" --version 2>&1) || fail "$tool --version failed"
    [ "$line" = "$tool (LPT suite) $version" ] || fail "$tool --version printed '$line'"
  done ;;

twice)
  # A fresh clone: the source's files as they stand (uncommitted changes too), no build/.
  clone=$TMP/lpt-suite
  mkdir "$clone"
  if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
      tar -C "$source" --null --ignore-failed-read -T - -cf - | tar -C "$clone" -xf -
  else
    tar -C "$source" --exclude='./build*' --exclude=./Testing -cf - . | tar -C "$clone" -xf -
  fi
  [ ! -e "$clone/build" ] || { echo "FAIL: the copy has a build/"; exit 1; }
  # The source's packages are there already (this tree is built): nothing may install.
  mkdir "$TMP/no-install"
  for cmd in apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*: ./run tried to install inside a test" >&2\nexit 1\n' "$cmd" >"$TMP/no-install/$cmd"
    chmod +x "$TMP/no-install/$cmd"
  done
  export PATH="$TMP/no-install:$PATH"
  # Compiles of an earlier run of this test are reused: paths are taken relative to the copy.
  export CCACHE_BASEDIR=$clone
  start=$(date +%s)
  (cd "$clone" && ./run lptregs --version) >"$TMP/out1" 2>"$TMP/err1" </dev/null & first=$!
  (cd "$clone" && ./run lptregs --version) >"$TMP/out2" 2>"$TMP/err2" </dev/null & second=$!
  status1=0 status2=0
  wait "$first" || status1=$?
  wait "$second" || status2=$?
  echo "both ended after $(( $(date +%s) - start )) s"
  for n in 1 2; do
    status=status$n
    if [ "${!status}" != 0 ] || [ "$(cat "$TMP/out$n")" != "lptregs (LPT suite) $version" ]; then
      echo "  ./run lptregs --version ($n) -> status ${!status}"
      sed 's/^/  out: /' "$TMP/out$n"
      { grep -iE 'error|waiting|No rule|Bus error' "$TMP/err$n" || true; } | tail -n 20 | sed 's/^/  err: /'
      fail "./run lptregs --version ($n of 2 at once) did not print its version with status 0"
    else
      echo "ok   ./run lptregs --version ($n of 2 at once)"
    fi
  done
  # The one that found the other building said so, once, before building nothing itself.
  waits=$(cat "$TMP/err1" "$TMP/err2" | grep -c "another ./run is building build; waiting for it to finish" || true)
  [ "$waits" = 1 ] || fail "of two ./run at once, $waits said it waits for the other's build (want 1)"
  for n in 1 2; do
    if grep -q "waiting for it to finish" "$TMP/err$n" &&
       [ "$(sed -n '/waiting for it to finish/,$p' "$TMP/err$n" | grep -c 'Building CXX')" != 0 ]; then
      fail "./run $n compiled again after waiting: the other had built the tree"
    fi
  done ;;

usage)
  # no command, an unknown one, a program's name in the wrong case, options of its own
  for args in "" "nosuch" "LPTREGS" "--help" "--dry-run" "--dry-run nosuch"; do
    # shellcheck disable=SC2086 # each case is a few words or none
    typed -- $args
    if [ "$status" != 2 ] || [ -n "$out" ] || [[ "$err" != "usage: ./run "* ]] || [ "$(wc -l <"$TMP/err")" != 2 ]; then
      show "$args"
      fail "./run ${args:-(nothing)} did not print only its usage with status 2"
    else
      echo "ok   ./run ${args:-(nothing)}"
    fi
  done ;;

commands)
  # A program: the run set only, nothing the tests or the package need.
  for p in "${programs[@]}"; do
    typed LPT_BUILD_DIR="$build" -- --dry-run "$p" -a "two words"
    packages=$(field packages)
    has "$packages" "${building[@]}" || fail "./run $p does not install all of ${building[*]}: $packages"
    extra=$(lacks "$packages" "${testing[@]}" "${benching[@]}" "${packaging[@]}") ||
      fail "./run $p installs $extra, which only the tests, benchmarks or package need"
    # Built already: no new configuration, its own target and the shell tools only, then
    # the program itself.
    want="run: cmake --build $build -j$jobs --target $p --target lptsim --target lptctl
run: exec $build/bin/$p -a two\\ words"
    [ "$(grep '^run: ' "$TMP/out")" = "$want" ] || { show --dry-run "$p"; fail "./run $p runs other commands"; }
  done

  # The README names the run and package sets as ./run installs them.
  typed -- --dry-run lptregs
  runset=$(field packages)
  [ "$(readme_set run)" = "$runset" ] || fail "the README's run set '$(readme_set run)' is not ./run's: $runset"
  typed -- --dry-run package
  packageset=$(field packages)
  [ "$runset $(readme_set package)" = "$packageset" ] ||
    fail "the README's package set '$(readme_set package)' is not ./run's: ${packageset#"$runset "}"

  # ./run test (as .ci/run calls it): every set, the whole tree, then ctest with the arguments given.
  grep -qx './run test' "$source/.ci/run" || fail ".ci/run does not call ./run test"
  for sanitize in "" --sanitize; do
    dir=build
    configured="run: cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLPT_REQUIRE=tests\\;benchmarks\\;python"
    if [ -n "$sanitize" ]; then
      dir="build-sanitize"
      configured="run: cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLPT_SANITIZE=ON -DLPT_REQUIRE=tests\\;benchmarks\\;python"
    fi
    # shellcheck disable=SC2086 # an option or none
    typed -- --dry-run test $sanitize -R frontdoor
    packages=$(field packages)
    has "$packages" "${building[@]}" "${testing[@]}" "${benching[@]}" "${packaging[@]}" "${printing[@]}" ||
      fail "./run test $sanitize does not install everything the tests need: $packages"
    want="$configured
run: cmake --build $dir -j$jobs
run: mkdir -p $dir/lptweb-node
run: cp tests/lptweb/browser/package.json tests/lptweb/browser/package-lock.json $dir/lptweb-node/
run: npm ci --prefix $dir/lptweb-node --ignore-scripts --no-audit --no-fund
run: exec ctest --test-dir $dir -j$jobs --output-on-failure -R frontdoor"
    # Under the sanitizers, then every passing test's output is searched for a report.
    [ -n "$sanitize" ] && want="$configured
run: cmake --build $dir -j$jobs
run: mkdir -p $dir/lptweb-node
run: cp tests/lptweb/browser/package.json tests/lptweb/browser/package-lock.json $dir/lptweb-node/
run: npm ci --prefix $dir/lptweb-node --ignore-scripts --no-audit --no-fund
run: rm -f $dir/Testing/Temporary/LastTest.log
run: ctest --test-dir $dir -j$jobs --output-on-failure -R frontdoor
run: tests/sanitize/check_logs.sh $dir/Testing/Temporary/LastTest.log"
    [ "$(grep '^run: ' "$TMP/out")" = "$want" ] || { show --dry-run test $sanitize; fail "./run test $sanitize runs other commands"; }
  done

  # ./run package: the run and package sets; the package made from build/ and copied here.
  typed -- --dry-run package
  packages=$(field packages)
  has "$packages" "${building[@]}" "${packaging[@]}" || fail "./run package lacks packaging packages: $packages"
  extra=$(lacks "$packages" "${testing[@]}" "${benching[@]}") || fail "./run package installs $extra"
  grep -qx "run: cpack --config build/CPackConfig.cmake -B build/package" "$TMP/out" ||
    { show --dry-run package; fail "./run package does not make the package from build/"; }

  # ./run bench: the run set and the benchmark library.
  typed -- --dry-run bench
  packages=$(field packages)
  has "$packages" "${building[@]}" "${benching[@]}" || fail "./run bench lacks the benchmark library: $packages"
  extra=$(lacks "$packages" "${testing[@]}" "${packaging[@]}") || fail "./run bench installs $extra"

  # ./run worksheets: the printing packages only, nothing built; the sheets into the build folder.
  typed LPT_BUILD_DIR="$build" -- --dry-run worksheets
  packages=$(field packages)
  has "$packages" "${printing[@]}" || fail "./run worksheets lacks the printing packages: $packages"
  extra=$(lacks "$packages" "${building[@]}" "${testing[@]}" "${benching[@]}" "${packaging[@]}") ||
    fail "./run worksheets installs $extra"
  want="run: exec /usr/bin/python3 tools/worksheets.py docs/teaching $build/worksheets"
  [ "$(grep '^run: ' "$TMP/out")" = "$want" ] || { show --dry-run worksheets; fail "./run worksheets runs other commands"; }
  typed -- --dry-run worksheets extra
  [ "$status" = 2 ] || fail "./run worksheets took an argument it has no use for (status $status)" ;;

*)
  echo "unknown case $case"; exit 2 ;;
esac
[ "$failures" -eq 0 ]
