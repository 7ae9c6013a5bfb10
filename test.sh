#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit and
# integration tests, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of every fuzz target, and the
# real-window tests under Xvfb. Ends with ctest's summary; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
./tools/setup.sh || exit 1

# Tests never touch the real per-user folder or a sound card.
export XDG_DATA_HOME="$PWD/build/test-home"
export SDL_AUDIODRIVER=dummy
JOBS=$(nproc)

status=0
failed=()
# CI shows only the end of this output, so every failed part is named again there.
fail() { status=1; failed+=("$1"); }

# Fast, so first: no file of src/ may include a header of a folder above its own.
echo "== Include layers =="
python3 -B tools/check_layers.py src || fail "include layers"

echo "== Sanitizer build (ASan + UBSan) =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRENDALE_SANITIZE=ON -DORRENDALE_SOUNDS=OFF >/dev/null || exit 1
cmake --build build-asan -j "$JOBS" || exit 1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE "window|content|levels" ||
    fail "sanitizer pass: $(tr '\n' ' ' <build-asan/Testing/Temporary/LastTestsFailed.log 2>/dev/null)"

# ---- Fuzzing the data readers ---------------------------------------------------
# A short run of every reader's libFuzzer target (tools/fuzz.sh runs them for as
# long as one likes); a crash, sanitizer report, leak or hang fails the run.
FUZZ_SECONDS=${FUZZ_SECONDS:-5}
echo "== Fuzzing the data readers (libFuzzer, $FUZZ_SECONDS s each) =="
fuzz_log=$(mktemp)
./tools/fuzz.sh -t "$FUZZ_SECONDS" | tee "$fuzz_log" || fail "fuzzing: $(grep -A8 FINDING "$fuzz_log")"
rm -f "$fuzz_log"

echo "== Release build: unit, integration and real-window tests =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build build -j "$JOBS" || exit 1
ctest --test-dir build --output-on-failure -j "$JOBS" || fail "release pass (see ctest's summary above)"

for part in "${failed[@]}"; do
    echo "FAILED: $part"
done
exit $status
