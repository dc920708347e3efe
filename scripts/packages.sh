# shellcheck shell=bash
# What the scripts need, and how they get it. Sourced by the other scripts.

# ensure_packages PACKAGE[=PROBE]...
# Makes sure each package's tools or files are there. PROBE is what shows
# the package is: a command on the PATH, or an absolute path (a pattern may
# stand for a version). Without one, a command of the package's own name
# shows it, or else Debian's package database, where there is one. What is
# missing is installed with apt-get where the
# system has it, waiting up to ten minutes for another install to finish.
# Elsewhere the missing packages are named for the system's own package
# manager, and the caller goes on: the build says what it cannot find.
ensure_packages() {
  local missing=() entry package probe
  for entry in "$@"; do
    package=${entry%%=*}
    probe=${entry#"$package"}
    probe=${probe#=}
    if [[ $probe == /* ]]; then
      compgen -G "$probe" >/dev/null && continue
    elif [ -n "$probe" ]; then
      command -v "$probe" >/dev/null && continue
    else
      command -v "$package" >/dev/null && continue
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' &&
        continue
    fi
    missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null; then
    echo "Not found: ${missing[*]} (Debian's names); install them with this system's" \
      "package manager" >&2
    return 0
  fi
  echo "Installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update -qq &&
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building and testing the native programs needs. The locales package
# holds the locale sources from which the terminal test compiles an EUC-JP
# locale of its own.
# shellcheck disable=SC2034  # used by the scripts that source this file
BUILD_PACKAGES=(cmake make g++ libgtest-dev=/usr/include/gtest/gtest.h
  locales=/usr/share/i18n/locales/ja_JP)

# What building the web page needs: Emscripten, with the LLVM it compiles
# with, whose llvm-symbolizer, llvm-dwarfdump and llvm-cxxfilt derive the
# programs' line tables; and Node.js for the page's npm packages, its build
# and those tables. npm comes with Node.js or, where that lacks it, as
# Debian's npm package.
ensure_page_tools() {
  ensure_packages cmake make emscripten=emcc nodejs=node &&
    { command -v npm >/dev/null || ensure_packages npm; }
}

# What making and checking the release packages needs (ctest --preset
# package, and the Windows zip's checks): dpkg-shlibdeps for the .deb's
# dependencies, Debian's checker lintian, and man to read the manual pages
# as a person would. The packages carry the web page as one file, which the
# web preset's build makes first (require_web_page).
ensure_package_tools() {
  ensure_packages dpkg-dev=dpkg-shlibdeps lintian man-db=man
}

# Stops, naming the command that makes it, where the web page that every
# package carries is not made yet, before a long build that would end at
# cpack's same refusal (cmake/RequireWebPage.cmake). The page is where the
# web preset's build puts it, ENEMY_WEB_PAGE's default.
require_web_page() {
  local page=build/web/enemy-series.html
  [ -f "$page" ] || {
    echo "the packages carry the web page, $page, which is not there:" \
      "make it first with scripts/web.sh --build-only" >&2
    return 1
  }
}

# What testing the web page needs besides (scripts/web.sh, the browser
# stage of the full gate): Chromium and Firefox ESR, with Japanese fonts.
ensure_web_tools() {
  ensure_page_tools &&
    ensure_packages chromium firefox-esr \
      fonts-noto-cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
}

# Prints the Windows build whose tests can run under Wine here: x86, the
# series' own 32-bit build, where this kernel runs 32-bit x86 programs (tried
# on one that only exits), and x64 where it does not, as on some virtual
# machines. ENEMY_WINDOWS_ARCH=x86 or x64 chooses instead.
windows_arch() {
  if [ -n "${ENEMY_WINDOWS_ARCH:-}" ]; then
    echo "$ENEMY_WINDOWS_ARCH"
    return
  fi
  local dir arch=x64
  dir=$(mktemp -d)
  cat >"$dir/probe.s" <<'PROBE'
.globl _start
_start:
  movl $1, %eax
  xorl %ebx, %ebx
  int $0x80
PROBE
  if { as --32 -o "$dir/probe.o" "$dir/probe.s" && ld -m elf_i386 -o "$dir/probe" "$dir/probe.o" &&
    "$dir/probe"; } >/dev/null 2>&1; then
    arch=x86
  fi
  rm -rf "$dir"
  echo "$arch"
}

# Installs MinGW-w64 for 32-bit Windows, and MinGW-w64 and Wine for the
# Windows build `arch` (x86 or x64). GoogleTest needs the compilers'
# posix-threads variant, which has std::mutex; groff renders the manual
# pages as text for the zip.
ensure_windows_tools() {
  ensure_packages g++-mingw-w64-i686-posix=i686-w64-mingw32-g++-posix groff-base=groff
  case $1 in
  x86)
    if command -v dpkg >/dev/null && ! dpkg --print-foreign-architectures | grep -qx i386; then
      dpkg --add-architecture i386
    fi
    ensure_packages wine wine32:i386=/usr/lib/wine/wine
    ;;
  x64)
    ensure_packages g++-mingw-w64-x86-64-posix=x86_64-w64-mingw32-g++-posix
    ensure_packages wine64=/usr/lib/wine/wine64
    ;;
  *)
    echo "the Windows build is x86 or x64, not '$1'" >&2
    return 1
    ;;
  esac
}
