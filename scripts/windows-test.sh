#!/usr/bin/env bash
# The Windows stage of the full test run. Installs what a fresh machine
# lacks, cross-builds the programs and the whole test suite with MinGW-w64,
# and runs with CTest what each build can run here: the whole suite and the
# zip's checks under Wine (the build's own launcher and prefix, see
# cmake/Wine.cmake); then the Windows programs under Wine at a
# pseudo-terminal.
#
# The programs are 32-bit console programs (preset windows-x86), built and
# their zip checked on every run. Their tests run under 32-bit Wine where
# this kernel runs 32-bit x86 code; where it does not, they run on the
# 64-bit build of the same sources (preset windows-x64) under 64-bit Wine,
# and the script says so. ENEMY_WINDOWS_ARCH=x86 or x64 chooses instead.
#   scripts/windows-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

stage() { printf '\n== %s ==\n' "$*"; }
[ $# -eq 0 ] || {
  echo "usage: $0" >&2
  exit 2
}

# The zip carries the web page as one file, which the web preset makes.
require_web_page
arch=$(windows_arch)
if [ "$arch" = x64 ] && [ -z "${ENEMY_WINDOWS_ARCH:-}" ]; then
  cat >&2 <<'EOF_NOTE'
windows-test: NOTE: this kernel does not run 32-bit x86 programs, so 32-bit
Wine cannot start here. The 32-bit programs are built and their zip checked,
and the tests run the 64-bit build of the same sources under 64-bit Wine.
EOF_NOTE
fi
stage "install MinGW-w64 and Wine ($arch)"
# googletest: the sources the cross build compiles GoogleTest from.
ensure_packages "${BUILD_PACKAGES[@]}" googletest=/usr/src/googletest/CMakeLists.txt
ensure_windows_tools "$arch"

presets=(windows-x86)
[ "$arch" = x86 ] || presets+=(windows-x64)
status=0
for preset in "${presets[@]}"; do
  stage "cross build with the tests: $preset"
  # Fresh: a tree configured before the tests were built for Windows keeps
  # the compiler it found then, which may be one GoogleTest cannot use.
  cmake --preset "$preset" --fresh >/dev/null
  cmake --build --preset "$preset"
  rm -rf "build/$preset/install"
  cmake --install "build/$preset" --prefix "build/$preset/install" >/dev/null
  stage "what CTest can run of $preset here"
  ctest --preset "$preset" || status=1
done

build=$PWD/build/windows-$arch
stage "the $arch programs under Wine at a terminal"
[ -x "$build/wine" ] || {
  echo "windows-test: no Wine for $arch was found when $build was configured" >&2
  exit 1
}
"$build/wine" --version
cmake --preset default >/dev/null
cmake --build --preset default --target wine_terminal_test
# The server the suite started stays while these tests run, or else one
# like it: each program would otherwise start a server of its own.
"$build/wineserver" -p10 2>/dev/null || true
ENEMY_WINDOWS_BIN=$build/install/bin ENEMY_WINE=$build/wine \
  ctest --preset default -L wine --output-junit junit-wine.xml || status=1
exit "$status"
