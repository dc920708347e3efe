#!/usr/bin/env bash
# The Windows stage of the full test run: cross-builds the programs and the
# whole test suite with MinGW-w64, sets up a fresh Wine prefix, runs the
# suite's CTest under Wine, and runs the Windows programs under Wine at a
# pseudo-terminal. Installs what a fresh machine lacks. Prints CTest's
# "N tests failed out of M" line for each of the two runs.
#
# The programs are 32-bit console programs (preset windows-x86); that build
# is made and checked on every run. The tests run it under 32-bit Wine
# where the kernel executes 32-bit x86 code. Some virtual machines' kernels
# do not, and there no 32-bit Wine can start: the tests then run the 64-bit
# build of the same sources (preset windows-x64) under 64-bit Wine, and the
# script says so. ENEMY_WINDOWS_ARCH=x86 or x64 chooses instead.
#
# With --package it then makes the Windows zip and checks it in the same
# Wine prefix (scripts/package-test.sh windows).
#   scripts/windows-test.sh [--package]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

stage() { printf '\n== %s ==\n' "$*"; }
die() {
  printf 'windows-test: %s\n' "$*" >&2
  exit 1
}
seconds_since() { echo $(($(date +%s) - $1)); }

package=0
case "$*" in
"") ;;
--package) package=1 ;;
*) die "usage: $0 [--package]" ;;
esac

# Whether this kernel runs 32-bit x86 programs, tried on one that only exits.
runs_32bit_code() {
  local dir status=0
  dir=$(mktemp -d)
  cat >"$dir/probe.s" <<'EOF'
.globl _start
_start:
  movl $1, %eax
  xorl %ebx, %ebx
  int $0x80
EOF
  { as --32 -o "$dir/probe.o" "$dir/probe.s" && ld -m elf_i386 -o "$dir/probe" "$dir/probe.o" &&
    "$dir/probe"; } >/dev/null 2>&1 || status=$?
  rm -rf "$dir"
  return "$status"
}

# Installs the MinGW-w64 C++ compiler for `triplet` from `package` unless it
# is there. GoogleTest needs the posix-threads variant, which has std::mutex.
ensure_mingw() {
  local triplet=$1 package=$2
  command -v "$triplet-g++-posix" >/dev/null || ensure_packages "$package"
}

# Each program must be a console program for `format` that needs no DLL
# beyond the system's: the C++ run time is linked in.
check_programs() {
  local dir=$1 format=$2 objdump=$3 exe headers
  for exe in "$dir"/*.exe; do
    headers=$("$objdump" -p "$exe")
    grep -q "file format $format" <<<"$headers" || die "$exe is not $format"
    grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || die "$exe is not a console program"
    if grep -Ei 'DLL Name: *(libstdc|libgcc|libwinpthread)' <<<"$headers"; then
      die "$exe needs the DLLs above"
    fi
  done
}

started=$(date +%s)
# googletest: the sources the cross build compiles GoogleTest from.
ensure_packages "${BUILD_PACKAGES[@]}" googletest

arch=${ENEMY_WINDOWS_ARCH:-}
if [ -z "$arch" ]; then
  arch=x86
  if ! runs_32bit_code; then
    arch=x64
    cat >&2 <<'EOF'
windows-test: NOTE: this kernel does not run 32-bit x86 programs, so 32-bit
Wine cannot start here. The 32-bit programs are built and checked, and the
tests run the 64-bit build of the same sources under 64-bit Wine.
EOF
  fi
fi

stage "install MinGW-w64 and Wine ($arch)"
ensure_mingw i686-w64-mingw32 g++-mingw-w64-i686-posix
case $arch in
x86)
  if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  fi
  ensure_packages wine wine32:i386
  wine=/usr/lib/wine/wine
  server=/usr/lib/wine/wineserver32
  [ -x /usr/lib/wine/wineserver64 ] && server=/usr/lib/wine/wineserver64
  export WINEARCH=win32
  ;;
x64)
  ensure_mingw x86_64-w64-mingw32 g++-mingw-w64-x86-64-posix
  ensure_packages wine64
  wine=/usr/lib/wine/wine64
  server=/usr/lib/wine/wineserver64
  export WINEARCH=win64
  ;;
*) die "ENEMY_WINDOWS_ARCH is x86 or x64, not '$arch'" ;;
esac
if [ ! -x "$wine" ] || [ ! -x "$server" ]; then
  die "Wine for $arch is not installed ($wine, $server)"
fi
version=$("$wine" --version 2>&1) || die "$wine does not run here: $version"
echo "tools ready after $(seconds_since "$started") s: $version"

presets=(windows-x86)
if [ "$arch" = x64 ]; then
  presets+=(windows-x64)
fi
for preset in "${presets[@]}"; do
  stage "cross build with the tests: $preset"
  built=$(date +%s)
  # Fresh: a tree configured before the tests were built for Windows keeps
  # the compiler it found then, which may be one GoogleTest cannot use.
  cmake --preset "$preset" --fresh >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  rm -rf "build/$preset/install"
  cmake --install "build/$preset" --prefix "build/$preset/install" >/dev/null
  echo "built in $(seconds_since "$built") s"
done
check_programs build/windows-x86/install/bin pei-i386 i686-w64-mingw32-objdump
if [ "$arch" = x64 ]; then
  check_programs build/windows-x64/install/bin pei-x86-64 x86_64-w64-mingw32-objdump
fi

stage "native build of the Wine terminal test"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target wine_terminal_test

stage "Wine prefix"
build=$PWD/build/windows-$arch
# The same settings as the test presets windows-x86 and windows-x64.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
# No Mono or Gecko install prompt, no menu entries in the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One server and one set of Wine's services for every test, started here
# with their output in a file: a service started by a test's program would
# outlive it holding the test's pipes open, and the test would wait for them.
"$server" -p </dev/null >/dev/null 2>&1
trap '"$server" -k >/dev/null 2>&1 || true' EXIT
booted=$(date +%s)
"$wine" wineboot -i </dev/null >"$build/wineboot.log" 2>&1 ||
  die "wineboot failed: see $build/wineboot.log"
echo "prefix ready in $(seconds_since "$booted") s"

status=0
stage "the test suite of the $arch build under Wine"
tested=$(date +%s)
ctest --preset "windows-$arch" -j "$(nproc)" || status=1
echo "the suite ran in $(seconds_since "$tested") s"

stage "the $arch programs under Wine at a terminal"
tested=$(date +%s)
ENEMY_WINDOWS_BIN=$build/install/bin ENEMY_WINE=$wine ctest --preset default -L wine || status=1
echo "the terminal test ran in $(seconds_since "$tested") s; $(seconds_since "$started") s in all"

if [ "$package" = 1 ]; then
  stage "the Windows package"
  scripts/package-test.sh windows "$wine" "windows-$arch" || status=1
fi
exit "$status"
