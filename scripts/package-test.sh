#!/usr/bin/env bash
# Makes the release packages with CPack and checks them as the people who
# unpack them will find them.
#   scripts/package-test.sh native
#     cpack --preset default: the .tar.gz and the .deb hold the six programs,
#     the README and the copyright file; the .deb is named, versioned and
#     maintained and depends on the C library; enemy_one extracted from it
#     answers a transcript row.
#   scripts/package-test.sh windows [WINE PRESET]
#     cpack --preset windows-x86: the .zip holds the six programs, 32-bit
#     Windows ones, beside the README. Given WINE, a Windows build's Wine
#     launcher (build/<preset>/wine), and the preset whose zip it can run
#     (windows-x86, or windows-x64 where the kernel runs no 32-bit code),
#     enemy_one.exe from that zip answers the same row under Wine.
#     scripts/windows-test.sh --package runs this after its tests, with the
#     launcher of the build they ran.
# Ends on "packages: N passed, M failed" and fails if any check did.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/packages.sh

usage() {
  echo "usage: $0 native | windows [WINE windows-x86|windows-x64]" >&2
  exit 2
}

programs=()
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the command after the description as one check and counts it.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    fail "$what"
  fi
}

# Counts a failure that ends the checks of a package.
fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
  return 1
}

# Builds `preset` and makes its packages afresh in build/<preset>/packages;
# takes the list of the programs they must hold from the build.
make_packages() {
  local preset=$1
  rm -rf "build/$preset/packages"
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j "$(nproc)" >/dev/null &&
    cpack --preset "$preset" &&
    mapfile -t programs <"build/$preset/programs.txt"
}

# Prints the one path that matches the glob, or fails.
one_file() {
  local matches
  mapfile -t matches < <(compgen -G "$1")
  if [ "${#matches[@]}" -ne 1 ]; then
    echo "expected one file $1, found ${#matches[@]}" >&2
    return 1
  fi
  printf '%s\n' "${matches[0]}"
}

# Whether the listing, one file a line with the path last, names each path
# given after it, under any folder.
lists() {
  local listing=$'\n'$1$'\n' path absent=0
  shift
  for path in "$@"; do
    if [[ $listing != *"/$path"$'\n'* ]]; then
      echo "missing: $path" >&2
      absent=1
    fi
  done
  return "$absent"
}

# enemy_one's whole dialogue, in code page 932, for the row typed as
# "120 35 7" and an empty line. The lines are quoted so that the fourth
# keeps its trailing space.
printf '120 35 7\n\n' >"$work/row.in"
printf '%s\n' \
  '+----------------+' \
  '| 敵を生成します |' \
  '+----------------+' \
  '体力を入力してください > 攻撃力を入力してください > すばやさを入力してください > ' \
  '+++ 敵のパラメータ +++' \
  '体力     : 120' \
  '攻撃力   : 35' \
  'すばやさ : 7' \
  '' | iconv -f UTF-8 -t CP932 >"$work/row.expected"

# Whether the command, enemy_one from a package behind any launcher, given
# the row's input ends with status 0 and writes exactly the row's dialogue.
# With `crlf` first, "\r\n" line ends are folded to "\n" (Windows).
answers_row() {
  local fold=(cat) status=0
  if [ "$1" = crlf ]; then
    fold=(sed 's/\r$//')
    shift
  fi
  timeout 120 "$@" <"$work/row.in" 2>"$work/row.err" | "${fold[@]}" >"$work/row.out" ||
    status=$?
  if [ "$status" -ne 0 ]; then
    echo "$* ended with status $status:" >&2
    head -c 2000 "$work/row.err" >&2
    return 1
  fi
  if ! cmp -s "$work/row.expected" "$work/row.out"; then
    echo "$* wrote another dialogue (expected, then written, in UTF-8):" >&2
    diff <(iconv -f CP932 -t UTF-8 "$work/row.expected") \
      <(iconv -f CP932 -t UTF-8 "$work/row.out" 2>&1 || cat -v "$work/row.out") >&2
    return 1
  fi
}

# The .deb's fields: its name, the version of project(), a maintainer, and
# the C library among the dependencies dpkg-shlibdeps worked out.
deb_fields() {
  local deb=$1 version
  version=$(tr '\n' ' ' <CMakeLists.txt | grep -oP 'project\(\w+\s+VERSION\s+\K[0-9.]+')
  dpkg-deb -f "$deb" Package Version Maintainer Depends
  [ "$(dpkg-deb -f "$deb" Package)" = enemy-series ] &&
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] &&
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] &&
    [[ $(dpkg-deb -f "$deb" Depends) =~ (^|\ )libc6 ]]
}

native() {
  local deb tgz doc=share/doc/enemy-series
  ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev=dpkg-shlibdeps || fail "installing dpkg-dev" ||
    return
  check "cpack --preset default" make_packages default || return
  deb=$(one_file 'build/default/packages/enemy-series_*.deb') || fail "finding the .deb" || return
  tgz=$(one_file 'build/default/packages/enemy-series-*.tar.gz') || fail "finding the .tar.gz" ||
    return

  check ".tar.gz lists the programs, README and copyright" \
    lists "$(tar -tzf "$tgz")" "${programs[@]/#/bin/}" "$doc/README.md" "$doc/copyright"
  check ".deb lists the programs, README and copyright" \
    lists "$(dpkg-deb -c "$deb")" "${programs[@]/#/usr/bin/}" "usr/$doc/README.md" \
    "usr/$doc/copyright"
  check ".deb names the package, version, maintainer and dependencies" deb_fields "$deb"
  dpkg-deb -x "$deb" "$work/deb" || fail "extracting the .deb" || return
  check "enemy_one from the .deb answers a transcript row" answers_row "$work/deb/usr/bin/enemy_one"
}

# Makes the zip of `preset` and checks that it holds the programs in
# `format` and the README; unpacks it into $work/<preset>.
windows_zip() {
  local preset=$1 objdump=$2 format=$3 zip exe bad=0
  check "cpack --preset $preset" make_packages "$preset" || return
  zip=$(one_file "$PWD/build/$preset/packages/enemy-series-*.zip") ||
    fail "finding the .zip of $preset" || return
  check ".zip of $preset lists the programs and README" \
    lists "$(cmake -E tar tf "$zip")" "${programs[@]/%/.exe}" README.txt
  mkdir -p "$work/$preset"
  (cd "$work/$preset" && cmake -E tar xf "$zip") || fail "unpacking the .zip of $preset" || return
  for exe in "$work/$preset"/*/*.exe; do
    "$objdump" -f "$exe" | grep -q "file format $format\$" || {
      echo "$exe is not $format" >&2
      bad=1
    }
  done
  check "the .exe files of $preset are $format" [ "$bad" -eq 0 ]
}

windows() {
  windows_zip windows-x86 i686-w64-mingw32-objdump pei-i386
  [ $# -eq 2 ] || return 0
  local wine=$1 preset=$2
  case $preset in
  windows-x86) ;;
  windows-x64)
    echo "NOTE: this kernel runs no 32-bit code, so the 64-bit zip's enemy_one.exe runs instead"
    windows_zip windows-x64 x86_64-w64-mingw32-objdump pei-x86-64
    ;;
  *) usage ;;
  esac
  check "enemy_one.exe from the .zip of $preset answers a transcript row under Wine" \
    answers_row crlf "$wine" "$(one_file "$work/$preset/*/enemy_one.exe")"
}

case ${1:-} in
native) [ $# -eq 1 ] || usage ;;
windows) [ $# -eq 1 ] || [ $# -eq 3 ] || usage ;;
*) usage ;;
esac
"$@"
echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
