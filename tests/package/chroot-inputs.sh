#!/usr/bin/env bash
# Prints the digest of what the clean-machine test (chroot.sh) depends on: the
# packaging, the package's tests, the install rules and build flags, and ./run's parts
# that make the package and the bundle. chroot.sh writes it to chroot-tested when it
# passes; .ci/run runs that test whenever the two differ.
set -euo pipefail
cd "$(dirname "$0")/../.."
{
  find packaging tests/package CMakeLists.txt liblpt/CMakeLists.txt python/CMakeLists.txt examples/CMakeLists.txt \
    -type f ! -name chroot-tested -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 sha256sum
  sed -n '/^run_packages=/p;/^package_packages=/p;/^bundle_packages=/p;/^make_package() {/,/^}/p;/^  package)/,/;;$/p;/^  bundle)/,/;;$/p' run
} | sha256sum | cut -d' ' -f1
