#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it; any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target pelvoran
exec ./build/release/pelvoran "$@"
