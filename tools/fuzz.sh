#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each for a
# given time or number of inputs, one after another, from its seeds: the hand-made
# cases in tests/fuzz/corpus/<target>/ and the shipped data files that target
# reads. What a run learns is kept in build-fuzz/corpus/<target>/ for the next
# run (the repository is never written); an input that fails is kept in
# the build folder's artifacts/. Prints one line per target and exits non-zero on any
# finding.
#
#   tools/fuzz.sh                 every target, 60 s each
#   tools/fuzz.sh -t 5            every target, 5 s each (what ./test.sh runs)
#   tools/fuzz.sh -n 10000000 level gui   ten million inputs each for two targets
#   tools/fuzz.sh -j 2 ...        two targets at a time
#   tools/fuzz.sh -u ...          UBSan only (no ASan) and no comparison tracing:
#                                 several times as many inputs a second, for long
#                                 runs from a corpus the full build has grown;
#                                 in build-fuzz-ubsan
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=
parallel=1
build=build-fuzz
sanitizers=address,undefined
flags=
while getopts "t:n:j:u" option; do
    case $option in
        t) seconds=$OPTARG ;;
        n) runs=$OPTARG ;;
        j) parallel=$OPTARG ;;
        u) build=build-fuzz-ubsan; sanitizers=undefined; flags=-fno-sanitize-coverage=trace-cmp ;;
        *) echo "usage: $0 [-t SECONDS | -n INPUTS] [-j PARALLEL] [-u] [TARGET...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

all=(rcm txt gui atlas level profile profiles sounds colors kingdom routes settings talks puzzle picture xml)
targets=("${@:-${all[@]}}")

# The shipped files each target reads, as seeds.
seeds_of() {
    case $1 in
        rcm) echo Game/data/*.txt ;;
        txt) echo Game/localized/en/txt/*.txt ;;
        gui) echo Game/localized/en/gui/*.gui ;;
        sounds) echo Game/data/sounds.txt ;;
        colors) echo Game/data/rgbs.txt Game/data/standardRGB.txt ;;
        kingdom) echo Game/data/KingdomObjects.txt ;;
        routes) echo Game/data/effects/*.txt ;;
        talks) echo Game/data/talksdata.txt ;;
        puzzle) echo tests/fixtures/import/*.non tests/fixtures/import/*.xml ;;
        xml) echo tests/fixtures/import/*.xml ;;
        picture) echo tests/fixtures/import/transparent.png ;;
    esac
}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORRENDALE_FUZZ=ON -DORRENDALE_FUZZ_SANITIZERS="$sanitizers" -DORRENDALE_FUZZ_FLAGS="$flags" \
    -DORRENDALE_BENCH=OFF \
    -DORRENDALE_SOUNDS=OFF >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null || {
    cmake --build "$build" -j 1 --target "${targets[@]/#/fuzz_}" | tail -n 40
    exit 1
}

# Inputs are short-lived files; memory is the cheapest place for them.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/artifacts"

run_one() {
    local target=$1
    local corpus=build-fuzz/corpus/$target # shared by both builds
    mkdir -p "$corpus"
    [[ -d tests/fuzz/corpus/$target ]] && cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null
    for seed in $(seeds_of "$target"); do
        [[ -f $seed ]] && cp -n "$seed" "$corpus/shipped-$(basename "$seed")"
    done
    local limit=(-max_total_time="$seconds")
    [[ -n $runs ]] && limit=(-runs="$runs")
    # Each configuration-file reader mutates with its own keys, else the format's.
    local dict=(-dict=tests/fuzz/rcm.dict)
    [[ -f tests/fuzz/$target.dict ]] && dict=(-dict=tests/fuzz/$target.dict)
    [[ $target == profiles ]] && dict=(-dict=tests/fuzz/profile.dict)
    [[ $target == txt || $target == atlas || $target == picture ]] && dict=()
    [[ $target == puzzle ]] && dict=(-dict=tests/fuzz/puzzle.dict)
    local log=$scratch/$target.log
    local started=$SECONDS
    # Allocation stacks are not recorded: they cost a tenth of the speed, and a
    # finding is run again from its kept input with them.
    if ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0} TMPDIR=$scratch "$build/tests/fuzz/fuzz_$target" "$corpus" "${limit[@]}" "${dict[@]}" \
            -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1; then
        local done_runs speed
        done_runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
        speed=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
        printf '%-9s %12s inputs %8s/s %6ss  no finding\n' "$target" "$done_runs" "$speed" $((SECONDS - started))
    else
        printf '%-9s FINDING (input kept in %s/artifacts/):\n' "$target" "$build"
        grep -E 'ERROR|SUMMARY|==[0-9]+==|#[0-9]+ 0x|runtime error|round trip changed|Test unit written' "$log" | head -n 40
        return 1
    fi
}

status=0
active=0
for target in "${targets[@]}"; do
    run_one "$target" &
    active=$((active + 1))
    if ((active >= parallel)); then
        wait -n || status=1
        active=$((active - 1))
    fi
done
while ((active > 0)); do
    wait -n || status=1
    active=$((active - 1))
done
exit $status
