#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer), in build/fuzz.
#
#   scripts/fuzz.sh                       every target over its corpus, then
#                                         briefly (the test command runs this)
#   scripts/fuzz.sh TARGET SECONDS [JOBS] one target for as long as asked, on
#                                         JOBS cores (default 1)
#   scripts/fuzz.sh --list                the targets
#
# New inputs go to build/fuzz/fuzz/corpus/TARGET; findings (crashes, leaks,
# timeouts) to build/fuzz/fuzz/findings; with several jobs each job's log goes
# to build/fuzz/fuzz/logs/TARGET/fuzz-N.log, so targets can run side by side.
# Keep a finding as a regression input
# in tests/fuzz/corpus/TARGET once the reader is mended.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/fuzz"
# Most targets hand each input to its reader as a file: on a memory-backed
# folder that costs a third of what it does on disk. The run's own folder
# there is removed at the end, also after an interrupted target (libFuzzer
# then leaves its input folder behind).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/vorn-fuzz-XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

bash "$root/scripts/setup.sh"
engine=$(VORN_ENGINE_VARIANT=fuzz bash "$root/engine_ext/build.sh")
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$out" -DVORN_FUZZ=ON -DVORN_ENGINE_DIR="$engine" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" >/dev/null
cmake --build "$out" -j"$(nproc)" --target fuzz_all -- --no-print-directory

targets=$(cd "$out" && ctest -N -L fuzz | sed -n 's/^ *Test *#[0-9]*: fuzz\.//p')

case "${1:-}" in
  "")
    cd "$out"
    ctest --output-on-failure -L fuzz -j"$(nproc)"
    ;;
  --list)
    echo "$targets"
    ;;
  *)
    target=$1
    seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS [JOBS]}
    jobs=${3:-1}
    if ! grep -qx "$target" <<<"$targets"; then
      echo "fuzz: no target '$target'; targets:" >&2
      echo "$targets" >&2
      exit 2
    fi
    work="$out/fuzz/corpus/$target"
    findings="$out/fuzz/findings"
    logs="$out/fuzz/logs/$target"
    mkdir -p "$work" "$findings" "$logs"
    rm -f "$logs"/fuzz-*.log
    cd "$logs"
    # libFuzzer prints its executions (#N ... exec/s) as it goes and the totals
    # at the end; with several jobs each writes fuzz-N.log here.
    set +e
    "$out/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -print_final_stats=1 -jobs="$jobs" -workers="$jobs" \
      -artifact_prefix="$findings/$target-" "$work" "$root/tests/fuzz/corpus/$target"
    status=$?
    set -e
    if [ "$jobs" -gt 1 ]; then
      grep -h "^==.*ERROR" "$logs"/fuzz-*.log 2>/dev/null || true
      awk '/stat::number_of_executed_units/ { total += $2; jobs++ }
           END { printf "fuzz: %s: %d executions in %d jobs\n", target, total, jobs }' \
        target="$target" "$logs"/fuzz-*.log
    fi
    echo "fuzz: $target: findings in $findings:" >&2
    ls "$findings" | grep "^$target-" >&2 || echo "  none" >&2
    exit $status
    ;;
esac
