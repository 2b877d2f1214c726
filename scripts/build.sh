#!/usr/bin/env bash
# Builds Vorn into build/: the cached engine, then our programs and tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/setup.sh"
engine=$(bash "$root/engine_ext/build.sh")
cmake -S "$root" -B "$root/build" -DVORN_ENGINE_DIR="$engine" >/dev/null
cmake --build "$root/build" -j"$(nproc)" -- --no-print-directory
