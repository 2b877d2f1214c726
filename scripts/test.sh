#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (display tests under
# their own Xvfb, unit tests also in a sanitizer build).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
