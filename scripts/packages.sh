# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the other scripts; does nothing when everything is there.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# What building and testing the native programs needs.
# The locales package holds the locale sources from which the terminal test
# compiles an EUC-JP locale of its own.
BUILD_PACKAGES=(cmake make g++ libgtest-dev locales)

# What the web page needs (scripts/web.sh, the browser stage of the full
# gate): Emscripten, Node.js for the page's npm packages and its tests, and
# Chromium with Japanese fonts to run them. npm comes with Node.js or, where
# that lacks it, as Debian's npm package.
WEB_PACKAGES=(cmake make emscripten nodejs chromium fonts-noto-cjk)
