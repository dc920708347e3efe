#!/usr/bin/env bash
# The Windows stage of the full test run. Installs what a fresh machine
# lacks, cross-builds the programs and the whole test suite with MinGW-w64,
# checks that each program is a console program that needs no DLL beyond the
# system's, runs the suite under Wine with CTest (the build's own launcher
# and prefix, see cmake/Wine.cmake), and runs the Windows programs under Wine
# at a pseudo-terminal. With --package it then makes the Windows zip and
# checks it in the same Wine prefix (scripts/package-test.sh windows).
#
# The programs are 32-bit console programs (preset windows-x86), built and
# checked on every run. Their tests run under 32-bit Wine where this kernel
# runs 32-bit x86 code; where it does not, the tests run the 64-bit build of
# the same sources (preset windows-x64) under 64-bit Wine, and the script
# says so. ENEMY_WINDOWS_ARCH=x86 or x64 chooses instead.
#   scripts/windows-test.sh [--package]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

stage() { printf '\n== %s ==\n' "$*"; }
die() {
  printf 'windows-test: %s\n' "$*" >&2
  exit 1
}

package=0
case "$*" in
"") ;;
--package) package=1 ;;
*) die "usage: $0 [--package]" ;;
esac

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

arch=$(windows_arch)
if [ "$arch" = x64 ] && [ -z "${ENEMY_WINDOWS_ARCH:-}" ]; then
  cat >&2 <<'EOF_NOTE'
windows-test: NOTE: this kernel does not run 32-bit x86 programs, so 32-bit
Wine cannot start here. The 32-bit programs are built and checked, and the
tests run the 64-bit build of the same sources under 64-bit Wine.
EOF_NOTE
fi
stage "install MinGW-w64 and Wine ($arch)"
# googletest: the sources the cross build compiles GoogleTest from.
ensure_packages "${BUILD_PACKAGES[@]}" googletest=/usr/src/googletest/CMakeLists.txt
ensure_windows_tools "$arch"

presets=(windows-x86)
[ "$arch" = x86 ] || presets+=(windows-x64)
for preset in "${presets[@]}"; do
  stage "cross build with the tests: $preset"
  # Fresh: a tree configured before the tests were built for Windows keeps
  # the compiler it found then, which may be one GoogleTest cannot use.
  cmake --preset "$preset" --fresh >/dev/null
  cmake --build --preset "$preset"
  rm -rf "build/$preset/install"
  cmake --install "build/$preset" --prefix "build/$preset/install" >/dev/null
done
check_programs build/windows-x86/install/bin pei-i386 i686-w64-mingw32-objdump
if [ "$arch" = x64 ]; then
  check_programs build/windows-x64/install/bin pei-x86-64 x86_64-w64-mingw32-objdump
fi

build=$PWD/build/windows-$arch
[ -x "$build/wine" ] || die "no Wine for $arch was found when $build was configured"
"$build/wine" --version

status=0
stage "the test suite of the $arch build under Wine"
ctest --preset "windows-$arch" || status=1

stage "the $arch programs under Wine at a terminal"
cmake --preset default >/dev/null
cmake --build --preset default --target wine_terminal_test
# The server the suite started stays while these tests run, or else one
# like it: each program would otherwise start a server of its own.
"$build/wineserver" -p10 2>/dev/null || true
ENEMY_WINDOWS_BIN=$build/install/bin ENEMY_WINE=$build/wine \
  ctest --preset default -L wine --output-junit junit-wine.xml || status=1

if [ "$package" = 1 ]; then
  stage "the Windows package"
  scripts/package-test.sh windows "$build/wine" "windows-$arch" || status=1
fi
exit "$status"
