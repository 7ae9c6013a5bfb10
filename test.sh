#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit and
# integration tests, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets, and the real-window tests under
# Xvfb. Ends with ctest's summary; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
./tools/setup.sh || exit 1

# Tests never touch the real per-user folder or a sound card.
export XDG_DATA_HOME="$PWD/build/test-home"
export SDL_AUDIODRIVER=dummy
JOBS=$(nproc)

status=0

# Fast, so first: no file of src/ may include a header of a folder above its own.
echo "== Include layers =="
python3 -B tools/check_layers.py src || status=1

echo "== Sanitizer build (ASan + UBSan) =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRENDALE_SANITIZE=ON -DORRENDALE_SOUNDS=OFF >/dev/null || exit 1
cmake --build build-asan -j "$JOBS" || exit 1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE "window|content|levels" || status=1

# ---- Fuzzing the data readers ---------------------------------------------------
# libFuzzer targets for the configuration reader and the text loader, built with
# clang in their own build folder and run for a bounded time each from a copy of
# the seed corpus (the repository is never written). A crash, sanitizer report,
# leak or hang fails the run; the input that caused it is kept in
# build-fuzz/artifacts/.
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
echo "== Fuzzing the data readers (libFuzzer, $FUZZ_SECONDS s each) =="
if CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORRENDALE_FUZZ=ON -DORRENDALE_BENCH=OFF >/dev/null \
    && cmake --build build-fuzz -j "$JOBS" --target fuzz_rcm fuzz_txt; then
    # In memory when possible: the targets rewrite their input file every run.
    fuzz_tmp=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
    for target in rcm txt; do
        cp -r "tests/fuzz/corpus/$target" "$fuzz_tmp/corpus-$target"
        dict=()
        [[ -f tests/fuzz/$target.dict ]] && dict=(-dict="$PWD/tests/fuzz/$target.dict")
        log="$fuzz_tmp/log-$target"
        if TMPDIR="$fuzz_tmp" "build-fuzz/tests/fuzz/fuzz_$target" "$fuzz_tmp/corpus-$target" \
                -max_total_time="$FUZZ_SECONDS" -timeout=10 -print_final_stats=1 \
                -artifact_prefix="$fuzz_tmp/" "${dict[@]}" >"$log" 2>&1; then
            echo "fuzz_$target: $(grep -E '^Done ' "$log"); $(awk '/average_exec_per_sec/ {print $2}' "$log") exec/s"
        else
            echo "fuzz_$target FAILED:"
            tail -n 60 "$log"
            mkdir -p build-fuzz/artifacts
            find "$fuzz_tmp" -maxdepth 1 -type f ! -name 'log-*' -exec cp {} build-fuzz/artifacts/ \;
            status=1
        fi
    done
    rm -rf "$fuzz_tmp"
else
    echo "Fuzz build failed"
    status=1
fi

echo "== Release build: unit, integration, fuzz and real-window tests =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build build -j "$JOBS" || exit 1
ctest --test-dir build --output-on-failure -j "$JOBS" || status=1

exit $status
