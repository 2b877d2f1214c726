#!/usr/bin/env bash
# Runs a command under a private Xvfb on a free display number (chosen by the
# server itself) and stops the server afterwards. Mesa's software renderer
# draws OpenGL there.
set -u

# Without its folder the server's display number and log would be written
# under the root folder instead: stop here.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vorn-xvfb.XXXXXX") && [ -n "$tmp" ] || {
  echo "with-xvfb: cannot make a folder in ${TMPDIR:-/tmp}" >&2
  exit 1
}
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# No key repeats (-r): a loaded machine may stall xdotool between a key's
# press and release past the repeat delay, which would type the key again.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -r +extension GLX \
  3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!

for _ in $(seq 1 400); do
  [ -s "$tmp/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "with-xvfb: Xvfb gave no display number" >&2
  exit 1
fi

export DISPLAY=":$(head -n 1 "$tmp/display")"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
