#!/usr/bin/env bash
# Plays the sample demo, or the demo script, scene or object given:
#   bash scripts/play.sh [FILE]
# Builds what is missing and writes the sample demo into build/sample-demo/
# the first time, one line for each of those steps, whose whole output goes
# to a log in build/play-logs/. On a desktop the program runs as it always does. Without a
# display it runs under a private Xvfb in a 640x480 window, saves a PNG
# screenshot of the window every second and names their folder at the end;
# a demo plays to its end, a scene or an object is shown for
# VORN_PLAY_SECONDS seconds (10 by default) and then ended with Escape.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
vorn="$build/bin/vorn"

# Second stage, under the private Xvfb that the first stage started.
if [ -n "${VORN_PLAY_SHOTS:-}" ]; then
  file=$1
  run=$(mktemp -d "${TMPDIR:-/tmp}/vorn-play.XXXXXX")
  trap 'rm -rf "$run"' EXIT
  printf '[Setup]\ndisplay=640 480 32\nwindowed=1\nshaders=1\n' >"$run/vorn-setup.ini"
  (cd "$run" && VORN_NO_DIALOGS=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    exec "$vorn" "$file") &
  pid=$!
  case "$file" in
    *.demo.ini*) limit=0 ;;
    *) limit=${VORN_PLAY_SECONDS:-10} ;;
  esac
  # One screenshot a second while the window is there; the time limit of a
  # viewer counts from the window's first picture (loading can be slow).
  shot=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    if "$build/tests/grab_window" Vorn "$(printf '%s/shot-%03d.png' "$VORN_PLAY_SHOTS" \
      $((shot + 1)))"; then
      shot=$((shot + 1))
    fi
    if [ "$limit" -gt 0 ] && [ "$shot" -ge "$limit" ]; then
      window=$(xdotool search --name '^Vorn$' | head -n 1 || true)
      if [ -n "$window" ]; then xdotool keydown --window "$window" Escape || true; fi
    fi
  done
  status=0
  wait "$pid" || status=$?
  exit "$status"
fi

# Runs one set-up step with its whole output kept in a log file under build/:
# one line names the step and its log; a failure shows the log's tail and
# ends with the step's status.
step() {
  local what=$1 log="$build/play-logs/$2"
  shift 2
  mkdir -p "$build/play-logs"
  printf 'play: %s (log: %s) ... ' "$what" "${log#"$root"/}"
  if "$@" >"$log" 2>&1; then
    echo done
  else
    local status=$?
    echo "failed with status $status; the end of ${log#"$root"/}:"
    tail -n 40 "$log"
    exit "$status"
  fi
}

if [ ! -x "$vorn" ] || [ ! -x "$build/tests/make_sample_demo" ] ||
  [ ! -x "$build/tests/grab_window" ]; then
  step "installing packages, building the engine and the program" build.log \
    bash "$root/scripts/build.sh"
fi

if [ $# -ge 1 ]; then
  file=$(realpath "$1")
else
  file="$build/sample-demo/sample.demo.ini"
  if [ ! -f "$file" ]; then
    step "writing the sample demo into build/sample-demo" sample-demo.log \
      "$build/tests/make_sample_demo" "$build/sample-demo"
  fi
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$vorn" "$file"
fi

shots="$build/play-shots/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$shots"
status=0
VORN_PLAY_SHOTS="$shots" bash "$root/scripts/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$file" ||
  status=$?
echo "play: exit status $status; screenshots of the window, one a second, in $shots"
exit "$status"
