#!/usr/bin/env bash
# Checks which files scripts/run-benchmarks runs and what it exits with, on fake
# benchmark folders: every regular executable bench_* runs, folders and plain files do not.
set -uo pipefail
runner=${1:?usage: run-benchmarks-test.sh PATH-TO-run-benchmarks}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A fake benchmark that records its name and the platform it was given, then exits with $2.
fake() {
    printf '#!/bin/sh\necho "$(basename "$0") $QT_QPA_PLATFORM" >> "%s/ran"\nexit %s\n' "$(dirname "$1")" "$2" > "$1"
    chmod +x "$1"
}

# Runs the runner on a folder; checks its status (0 or "non-zero") and the benchmarks that ran.
expect() {
    local dir=$1 status=$2 ran=$3
    "$runner" "$dir" > "$dir.out" 2>&1
    local got=$?
    if [ "$status" = 0 ] && [ "$got" -ne 0 ]; then fail "$dir: exit status $got, expected 0"; fi
    if [ "$status" != 0 ] && [ "$got" -eq 0 ]; then fail "$dir: exit status 0, expected non-zero"; fi
    local actual
    actual=$(cat "$dir/ran" 2>/dev/null | tr '\n' ' ')
    [ "$actual" = "$ran" ] || fail "$dir: ran '$actual', expected '$ran'"
}

mkdir "$work/build"
fake "$work/build/bench_x" 0
mkdir "$work/build/bench_x_autogen"
fake "$work/build/bench_y" 0
mkdir "$work/build/bench_y_autogen"
echo 'not a program' > "$work/build/bench_notes"
expect "$work/build" 0 "bench_x offscreen bench_y offscreen "

mkdir "$work/failing"
fake "$work/failing/bench_a" 3
fake "$work/failing/bench_b" 0
expect "$work/failing" non-zero "bench_a offscreen bench_b offscreen "

mkdir -p "$work/empty/bench_only_autogen"
expect "$work/empty" non-zero ""

[ "$failures" -eq 0 ]
