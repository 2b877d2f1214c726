#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (display tests under
# their own Xvfb, unit tests also in a sanitizer build), then every fuzz
# target over its corpus and briefly beyond it. Arguments go to ctest and
# leave the fuzz targets out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/build.sh"
status=0
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" "$@") || status=$?
if [ "$#" -eq 0 ]; then
  bash "$root/scripts/fuzz.sh" || status=$?
fi
exit "$status"
