#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SQLite for WebAssembly from Debian's own source packages,
# into a cache folder outside the repository, keyed by the package versions and this script.
# Prints the install prefix on its last line. Reused when present.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${SEADIG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/seadig-web}"
mkdir -p "$cache_root"

# A private apt configuration with deb-src entries, leaving /etc alone.
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.d"
: > "$apt_dir/sources.d/debian-src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # Only Debian's own archives, as source entries.
  awk 'BEGIN{RS="";ORS="\n\n"} /debian/ && !/nodesource|google/ {gsub(/Types: deb/,"Types: deb-src"); print}' "$f" \
    >> "$apt_dir/sources.d/debian-src.sources"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | grep debian | sed 's/^deb /deb-src /' > "$apt_dir/sources.list" || true
else
  : > "$apt_dir/sources.list"
fi
cat > "$apt_dir/apt.conf" <<CONF
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.d";
Dir::State::status "/var/lib/dpkg/status";
APT::Sandbox::User "root";
CONF
export APT_CONFIG="$apt_dir/apt.conf"
if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  apt-get update -qq >&2
fi
srcver() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -1; }
v_sdl=$(srcver libsdl2); v_ttf=$(srcver libsdl2-ttf); v_ft=$(srcver freetype); v_sq=$(srcver sqlite3)
[ -n "$v_sdl" ] && [ -n "$v_ttf" ] && [ -n "$v_ft" ] && [ -n "$v_sq" ] || {
  echo "build-libs: Debian source packages not found (deb-src unreachable?)" >&2; exit 1; }
em_ver=$(dpkg-query -W -f='${Version}' emscripten)
key=$(printf '%s\n' "$v_sdl" "$v_ttf" "$v_ft" "$v_sq" "$em_ver" "$(sha1sum "$0" | cut -c1-40)" | sha1sum | cut -c1-12)
prefix="$cache_root/prefix-$key"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

jobs=$(nproc)
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
export NODE_PATH=/usr/share/nodejs
# Sources, unpacked with Debian's patches applied.
for p in libsdl2 libsdl2-ttf freetype sqlite3; do
  apt-get source -qq "$p" >&2 &
done
wait
dsdl=$(ls -d libsdl2-2*/ | head -1); dttf=$(ls -d libsdl2-ttf-*/ | head -1)
dft=$(ls -d freetype-*/ | head -1); dsq=$(ls -d sqlite3-*/ | head -1)

cm() { emcmake cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2; }

# SQLite's amalgamation (its configure is for the host; only the generated sqlite3.c is used).
(
  cd "$dsq" && mkdir -p bld && cd bld
  ../configure --disable-tcl >/dev/null 2>&1
  make -s sqlite3.c >/dev/null 2>&1
  mkdir -p "$prefix/include" "$prefix/lib"
  cp sqlite3.h "$prefix/include/"
  emcc -Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
) &
sq_pid=$!

# FreeType: nothing optional.
(
  mkdir -p "$dft/bld" && cd "$dft/bld"
  cm .. -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
     -DFT_DISABLE_BROTLI=ON -DCMAKE_C_FLAGS="-Oz"
  make -s -j"$jobs" install >&2
) &
ft_pid=$!

# SDL2 compiled file by file with the configuration it ships for emscripten: its CMake
# configure step runs hundreds of test compiles one after another, which a small machine
# feels for minutes. The folders are the drivers that configuration turns on.
(
  cd "$dsdl"
  dirs="src src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten src/cpuinfo
    src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy
    src/joystick src/joystick/emscripten src/joystick/virtual src/libm src/loadso/dlopen
    src/locale src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten
    src/render src/render/software src/render/opengles2 src/sensor src/sensor/dummy src/stdlib
    src/thread src/thread/generic src/timer src/timer/unix src/video src/video/yuv2rgb
    src/video/emscripten"
  mkdir -p obj "$prefix/include/SDL2" "$prefix/lib"
  { for d in $dirs; do ls "$d"/*.c; done; echo src/hidapi/SDL_hidapi.c; } |
    xargs -P "$jobs" -I{} sh -c 'emcc -Oz -Iinclude -c "$1" -o "obj/$(echo "$1" | tr / _).o"' _ {}
  emar rcs "$prefix/lib/libSDL2.a" obj/*.o
  cp include/*.h "$prefix/include/SDL2/"
) &
sdl_pid=$!

wait $sdl_pid
wait $ft_pid
# SDL2_ttf: one file, on both.
(
  cd "$dttf"
  emcc -Oz -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -c SDL_ttf.c -o SDL_ttf.o
  emar rcs "$prefix/lib/libSDL2_ttf.a" SDL_ttf.o
  cp SDL_ttf.h "$prefix/include/SDL2/"
)
wait $sq_pid
cd "$cache_root"
rm -rf "$work"
touch "$prefix/.done"
echo "$prefix"
