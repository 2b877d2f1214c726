#!/usr/bin/env bash
# Builds the engine as a static library: Debian's irrlicht source, our patches
# from engine_ext/patches, our new engine files from engine_ext/src (engine
# sources) and engine_ext/include (public headers), OpenGL driver on X11.
#
# The result is cached outside the checkout, keyed by a hash of engine_ext/,
# the flags and the compiler, so an unchanged tree never rebuilds the engine.
# Prints the engine folder (include/ and lib/libIrrlicht.a) on standard output.
#
# VORN_ENGINE_VARIANT=fuzz builds the variant the fuzz targets link: the same
# patches, compiled by clang with the fuzzer's coverage instrumentation and
# AddressSanitizer, so the mesh loader can be fuzzed inside the engine.
set -euo pipefail

ENGINE_PACKAGE=irrlicht
ENGINE_VERSION=1.8.5+ds2-1
case "${VORN_ENGINE_VARIANT:-release}" in
  release)
    ENGINE_CXX=c++
    ENGINE_CXXFLAGS="-O2 -fPIC -fno-exceptions -fstrict-aliasing -DNDEBUG -w"
    ;;
  fuzz)
    ENGINE_CXX=clang++
    ENGINE_CXXFLAGS="-O1 -g -fPIC -fno-exceptions -fstrict-aliasing -DNDEBUG -w -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address"
    ;;
  *)
    echo "engine: unknown VORN_ENGINE_VARIANT '$VORN_ENGINE_VARIANT' (release or fuzz)" >&2
    exit 1
    ;;
esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache_root=${VORN_ENGINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vorn/engine}

key=$(
  {
    echo "$ENGINE_PACKAGE $ENGINE_VERSION $ENGINE_CXXFLAGS"
    "$ENGINE_CXX" --version | head -n 1
    (cd "$here" && find . -type f ! -name '*~' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  } | sha256sum | cut -c1-16
)
out="$cache_root/$key"

if [ -f "$out/done" ]; then
  echo "$out"
  exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root/$key.lock"
flock 9
if [ -f "$out/done" ]; then
  echo "$out"
  exit 0
fi

echo "engine: building $ENGINE_PACKAGE $ENGINE_VERSION (key $key)" >&2
work=$(mktemp -d "$cache_root/build.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$work" && apt-get source -qq "$ENGINE_PACKAGE=$ENGINE_VERSION" >/dev/null 2>"$work/apt.log") || {
  cat "$work/apt.log" >&2
  echo "engine: apt-get source $ENGINE_PACKAGE=$ENGINE_VERSION failed" >&2
  exit 1
}
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$ENGINE_PACKAGE-*" | head -n 1)
[ -n "$src" ] || { echo "engine: no source folder after apt-get source" >&2; exit 1; }

shopt -s nullglob
for p in "$here"/patches/*.patch; do
  patch -d "$src" -p1 --batch --forward --quiet < "$p" || {
    echo "engine: patch $(basename "$p") does not apply" >&2
    exit 1
  }
done

extra=()
for f in "$here"/src/*; do
  cp "$f" "$src/source/Irrlicht/"
  case "$f" in *.cpp) extra+=("$(basename "${f%.cpp}").o") ;; esac
done
for f in "$here"/include/*; do
  cp "$f" "$src/include/"
done

make -s -C "$src/source/Irrlicht" -j"$(nproc)" staticlib NDEBUG=1 \
  CXX="$ENGINE_CXX" CXXFLAGS="$ENGINE_CXXFLAGS" EXTRAOBJ="${extra[*]}" >&2

mkdir -p "$out.tmp/lib"
cp -r "$src/include" "$out.tmp/include"
cp "$src/source/Irrlicht/libIrrlicht.a" "$out.tmp/lib/"
rm -rf "$out"
mv "$out.tmp" "$out"
touch "$out/done"
echo "$out"
