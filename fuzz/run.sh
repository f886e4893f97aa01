#!/bin/sh
# Builds the fuzzer of the file and text readers (and of the kept race's text and the career
# script) with clang and runs it for a short while on
# fresh random inputs.
# usage: run.sh SOURCE_DIR WORK_DIR [SECONDS]
# Exit 0 when nothing was found, 1 on a crash, a hang or a failed build, 77 without clang.
set -eu
src=$1
work=$2
seconds=${3:-25}
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz: $cxx not found, skipped"
    exit 77
fi
mkdir -p "$work/found" "$work/crashes"
bin=$work/fuzz_files
sources="$src/fuzz/fuzz_files.cpp $src/src/race/setup.cpp $src/src/race/race.cpp $src/src/race/replay.cpp $src/src/sim/script.cpp $(ls "$src"/src/files/*.cpp "$src"/src/state/*.cpp)"

stale=0
if [ ! -x "$bin" ]; then
    stale=1
else
    for f in $sources "$src"/src/files/*.h "$src"/src/state/*.h "$src"/src/race/*.h "$src"/src/sim/script.h; do
        if [ "$f" -nt "$bin" ]; then stale=1; fi
    done
fi
if [ "$stale" = 1 ]; then
    echo "fuzz: building $bin"
    # shellcheck disable=SC2086
    "$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        -I"$src/src" $sources -o "$bin.new"
    mv "$bin.new" "$bin"
fi

# New inputs land in the work folder; the seed corpus in the source tree stays as committed.
status=0
"$bin" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
    -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 \
    -artifact_prefix="$work/crashes/" "$work/found" "$src/fuzz/corpus" \
    >"$work/last.log" 2>&1 || status=$?

grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb|INFO: Seed)' "$work/last.log" || true
if [ "$status" -ne 0 ]; then
    echo "fuzz: the fuzzer found a fault (exit $status); the input is in $work/crashes/"
    tail -n 60 "$work/last.log"
    exit 1
fi
echo "fuzz: no fault found; corpus now $(ls "$work/found" | wc -l) new inputs"
