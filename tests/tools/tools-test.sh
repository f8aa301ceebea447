#!/usr/bin/env bash
# The developers' tools: reading a folder leaves it as it was (an archive folder holds no administrator's settings
# or options file, and must not be given any), and both tools answer --help with their usage instead of taking it
# for a folder to make or read.
#
#     tools-test.sh <kyt_readfolder> <kyt_demodata>
set -euo pipefail
readfolder=$1
demodata=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in "$readfolder" "$demodata"; do
    usage=$("$tool" --help) || fail "$tool --help ended with an error"
    grep -q '^usage:' <<<"$usage" || fail "$tool --help printed no usage"
    if "$tool" --frobnicate >/dev/null 2>&1; then fail "$tool took an unknown option"; fi
done
[ -z "$(ls -A)" ] || fail "--help or an unknown option made: $(ls -A)"

"$demodata" "$work/data" 2024-03-04 >/dev/null || fail "kyt_demodata could not make a folder"
mkdir archive
for file in data/*.60?; do
    [ "$(basename "$file")" = Admin.60C ] || cp -p "$file" archive/
done
cp -p data/Aircraft.dat archive/

snapshot() {
    (cd "$1" && find . -printf '%y %p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before=$(snapshot archive)
"$readfolder" archive >read.txt || fail "kyt_readfolder could not read the archive folder"
grep -q '^crew ' read.txt || fail "kyt_readfolder printed no crew member"
grep -q '^logbook ' read.txt || fail "kyt_readfolder printed no logbook entry"
[ "$before" = "$(snapshot archive)" ] || fail "kyt_readfolder changed the folder it read: $(ls -A archive)"
echo "tools: ok"
