#!/usr/bin/env bash
# Cross-builds the port layer, lptsim, lptctl and the port layer's plain tests for
# arm64 (a Raspberry Pi's 64-bit OS) with Debian's cross compiler, then runs them
# under QEMU's user-mode emulator: the tests, an lptctl smoke test, and a port file
# shared with this machine's own (x86-64) tools, which each side must refuse.
# Usage: cross_test.sh SOURCE_DIR WORKDIR HOST_LPTSIM HOST_LPTCTL
# WORKDIR keeps googletest (built once for arm64) and the build between runs.
set -euo pipefail
src=$(realpath "$1") work=$(realpath -m "$2") host_lptsim=$3 host_lptctl=$4
here=$(cd "$(dirname "$0")" && pwd)
sysroot=/usr/aarch64-linux-gnu
qemu=(qemu-aarch64-static -L "$sysroot")

skip() {
  echo "arm64: SKIPPED: $*" >&2
  # Under CI every test must run: a skip there is a failure.
  [ -n "${CI:-}" ] && { echo "arm64: CI is set, so this skip fails the test" >&2; exit 1; }
  exit 77
}
fail() { echo "arm64: FAILED: $*" >&2; exit 1; }

[ "$(uname -m)" = x86_64 ] || skip "the cross-build is made on an x86-64 machine (this is $(uname -m): build natively)"
command -v aarch64-linux-gnu-g++ >/dev/null || skip "aarch64-linux-gnu-g++ is missing (./run test installs g++-aarch64-linux-gnu)"
command -v qemu-aarch64-static >/dev/null || skip "qemu-aarch64-static is missing (./run test installs qemu-user-static)"
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "googletest's sources are missing (./run test installs googletest)"

jobs=$(nproc)
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$here/aarch64.cmake" -DCMAKE_BUILD_TYPE=Release)
started=$(date +%s.%N)
mkdir -p "$work"

# googletest for arm64, from Debian's own sources: lighter than a second
# architecture's packages, and built once per WORKDIR.
gtest=$work/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$work/googletest-build" "${toolchain[@]}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build "$work/googletest-build" -j"$jobs" >/dev/null
  cmake --install "$work/googletest-build" >/dev/null
fi

# The suite without Qt: everything the port layer's and the tools' CMake targets
# define, so a new backend's files come along by themselves.
suite=$work/suite
cmake -S "$src" -B "$suite" "${toolchain[@]}" -DLPT_PORT_LAYER_ONLY=ON \
  -DGTest_DIR="$gtest/lib/cmake/GTest" >/dev/null
cmake --build "$suite" -j"$jobs" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the cross-build failed"; }
built=$(date +%s.%N)
machine=$(readelf -h "$suite/bin/lptctl" | sed -n 's/^ *Machine: *//p')
[ "$machine" = AArch64 ] || fail "lptctl was built for '$machine', not arm64"

# The tests run under the emulator: the toolchain names it for CMake.
# QEMU's user mode does not emulate robust futexes (set_robust_list answers ENOSYS),
# so under it a lock whose holder is killed is never handed on: the test of a writer
# killed inside a write runs natively (on this machine's build, and on a board), not here.
unemulated=()
if grep -q '^[0-9]* set_robust_list(.* errno=38' <<<"$("${qemu[@]}" -strace "$suite/bin/lptctl" --version 2>&1)"; then
  unemulated=(-E '^Journal\.AWriterKilledInsideAWrite')
  echo "arm64: not run under qemu, which has no robust futexes: Journal.AWriterKilledInsideAWrite*"
fi
ctest --test-dir "$suite" -j"$jobs" --output-on-failure "${unemulated[@]}" >"$work/ctest.log" 2>&1 ||
  { cat "$work/ctest.log" >&2; fail "the port layer's tests failed on arm64"; }
grep "tests passed" "$work/ctest.log" | sed "s/^/arm64: /"
tested=$(date +%s.%N)
awk -v s="$started" -v b="$built" -v t="$tested" \
  'BEGIN { printf "arm64: cross-build %.1f s, the tests under qemu %.1f s\n", b - s, t - b }'

# Ports of this test's own, removed however the test ends.
ports=(arm64-$$ arm64-from-host-$$ host-from-arm64-$$)
cleanup() { for p in "${ports[@]}"; do rm -f "/dev/shm/lptsim.$(id -u).$p"; done; }
trap cleanup EXIT

# expect WHAT WANTED COMMAND...: the command succeeds and prints WANTED on its last line.
expect() {
  local what=$1 wanted=$2 out
  shift 2
  out=$("$@" 2>/dev/null) || fail "$what: '$*' failed"
  [ "$(tail -1 <<<"$out")" = "$wanted" ] || fail "$what: '$*' printed '$out', not '$wanted'"
}
export LPT_PORT=sim:${ports[0]}
expect "lptctl write" "" "${qemu[@]}" "$suite/bin/lptctl" write data 0xA5
expect "lptctl read" 0xA5 "${qemu[@]}" "$suite/bin/lptctl" read data
expect "lptctl write control" "" "${qemu[@]}" "$suite/bin/lptctl" write control 0x0B
expect "lptsim show of lptctl's writes" "data 0xA5 status 0x7F control 0x0B" "${qemu[@]}" "$suite/bin/lptsim" show
expect "lptsim set status" "" "${qemu[@]}" "$suite/bin/lptsim" set status 0x38
expect "lptctl reads lptsim's status" 0x38 "${qemu[@]}" "$suite/bin/lptctl" read status
unset LPT_PORT

# A port file laid out by one architecture is refused by the other, saying why
# (the process-shared mutex inside it differs in size).
# refused WHAT CREATOR... -- OPENER...: OPENER fails on the port CREATOR made, naming the architecture.
refused() {
  local what=$1 port=$2 err
  shift 2
  local creator=() opener=()
  while [ "$1" != -- ]; do creator+=("$1"); shift; done
  shift
  opener=("$@")
  LPT_PORT=sim:$port "${creator[@]}" show >/dev/null 2>&1 || fail "$what: the creating side could not make port $port"
  if err=$(LPT_PORT=sim:$port "${opener[@]}" read data 2>&1); then fail "$what: the other architecture's port was opened"; fi
  grep -qi architecture <<<"$err" || fail "$what: refused without naming the architecture: $err"
}
refused "arm64 lptctl on an x86-64 port" "${ports[1]}" "$host_lptsim" -- "${qemu[@]}" "$suite/bin/lptctl"
refused "x86-64 lptctl on an arm64 port" "${ports[2]}" "${qemu[@]}" "$suite/bin/lptsim" -- "$host_lptctl"

awk -v s="$started" -v t="$tested" -v e="$(date +%s.%N)" \
  'BEGIN { printf "arm64: smoke and refusal checks %.1f s, whole test %.1f s\n", e - t, e - s }'
