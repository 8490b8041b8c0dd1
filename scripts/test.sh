#!/usr/bin/env bash
# Sets up a fresh machine, builds the game, the tests and the benchmarks, and runs the whole test suite
# twice: in a Release build and under AddressSanitizer + UndefinedBehaviorSanitizer, both with warnings as
# errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_WERROR=ON -DPV_BENCH=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON -DPV_WERROR=ON -DPV_BENCH=OFF
cmake --build build/asan -j "$jobs"
# The level proofs play each level twenty times; under the sanitizers two seeds a level drive the same code.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 PV_PROOF_SEEDS=2 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900
echo "test.sh: all tests passed (release and sanitizer builds)"
