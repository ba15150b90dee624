#!/bin/bash
# The catalogues in translations/ against the source: running translations/update
# into a scratch folder must change nothing (a text added to the source and not to
# the catalogues, or one left behind, shows as a difference), and lrelease must find
# every entry finished.
set -uo pipefail
root=$1 lrelease=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0
"$root/translations/update" "$scratch" || { echo "translations/update failed"; exit 1; }
for ts in "$root"/translations/*.ts; do
    name=$(basename "$ts")
    if ! diff -u "$ts" "$scratch/$name" > "$scratch/$name.diff"; then
        echo "$name is not up to date with the source (run translations/update and translate):"
        head -40 "$scratch/$name.diff"
        fail=1
    fi
    report=$("$lrelease" "$ts" -qm "$scratch/${name%.ts}.qm" 2>&1)
    if grep -Eq '[1-9][0-9]* unfinished|Ignored [1-9]' <<<"$report"; then
        echo "$name has entries not translated:"
        echo "$report"
        grep -B3 'type="unfinished"' "$ts" | grep '<source>' | head -20
        fail=1
    fi
done
for ts in "$scratch"/*.ts; do
    [ -f "$root/translations/$(basename "$ts")" ] || { echo "$(basename "$ts") is named in translations/catalogues but not in the tree"; fail=1; }
done
exit $fail
