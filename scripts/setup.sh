#!/usr/bin/env bash
# Installs every Debian package that Vorn's build, tests and player need.
# Idempotent: does nothing when all packages are present; refreshes the
# package lists only when something has to be installed.
set -euo pipefail

PACKAGES=(
  # toolchain and engine source
  build-essential cmake pkg-config dpkg-dev patch ca-certificates
  # engine: X11, OpenGL (Mesa's software renderer), image and archive libraries
  libx11-dev libxext-dev libxxf86vm-dev libxrandr-dev libgl-dev libglx-dev
  libgl1-mesa-dri libglx-mesa0 libpng-dev libjpeg-dev zlib1g-dev libbz2-dev
  # shader path: HLSL via glslang and SPIRV-Cross, assembly via mojoshader
  glslang-dev glslang-tools spirv-tools libspirv-cross-c-shared-dev libmojoshader-dev
  # platform layers: dialogs, music, cabinets, INI dictionary
  libgtk-3-dev libsdl2-mixer-dev libgcab-dev libiniparser-dev
  # tests: GoogleTest, a virtual X server, input driving
  googletest libgtest-dev xvfb xauth xdotool
  # fuzzing: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

SRC_LIST=/etc/apt/sources.list.d/vorn-bookworm-src.sources
need_src=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  need_src=1
fi

if [ "${#missing[@]}" -eq 0 ] && [ "$need_src" -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

if [ "$need_src" -eq 1 ]; then
  # The engine build fetches Debian's engine source, which needs a source entry.
  $SUDO tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi

echo "setup: installing ${missing[*]:-nothing} (source entry: $need_src)" >&2
$SUDO apt-get update -qq
if [ "${#missing[@]}" -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
