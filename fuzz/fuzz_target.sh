#!/usr/bin/env bash
# Runs one fuzz target over its folder's corpora.
#   fuzz_target.sh check    BINARY FOLDER WORK SECONDS   (the ctest: bounded, seeded)
#   fuzz_target.sh campaign BINARY FOLDER WORK SECONDS   (./run fuzz: a longer run)
# FOLDER is fuzz/<target> in the source tree: its seeds/ and regressions/ are only
# read. New inputs go to WORK/corpus, anything that fails to WORK/crash-*, ...
# A check starts from an empty WORK/corpus and a fixed seed; a campaign keeps WORK/corpus
# from one run to the next.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 check|campaign BINARY FOLDER WORK SECONDS" >&2; exit 2; }
mode=$1 binary=$2 folder=$3 work=$4 seconds=$5

corpora=()
for sub in seeds regressions; do
  [ -d "$folder/$sub" ] && corpora+=("$folder/$sub")
done
if [ ${#corpora[@]} -eq 0 ]; then
  echo "$folder has neither seeds/ nor regressions/: a fuzz target needs a seed corpus" >&2
  exit 1
fi

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048
         -artifact_prefix="$work/" -print_final_stats=1)
case "$mode" in
  check)
    rm -rf "$work"
    mkdir -p "$work/corpus"
    # Every regression input and seed on its own first, so that a failure names it.
    for dir in "${corpora[@]}"; do
      find "$dir" -type f ! -name '.*' -print0 | sort -z | xargs -0 -r "$binary" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -artifact_prefix="$work/"
    done
    options+=(-seed=1) ;;
  campaign)
    mkdir -p "$work/corpus" ;;
  *)
    echo "$0: unknown mode $mode" >&2
    exit 2 ;;
esac
# The first corpus folder receives what the fuzzer finds; the others are read.
exec "$binary" "${options[@]}" "$work/corpus" "${corpora[@]}"
