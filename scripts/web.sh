#!/usr/bin/env bash
# Builds the web page, where the six programs run in a terminal beside their
# sources, into build/web/site and serves it at http://127.0.0.1:8000/ until
# interrupted; the address is the first line of output. Installs what is
# missing first (Debian packages; the page's npm packages install with the
# build).
#   scripts/web.sh               build and serve
#   scripts/web.sh --build-only  only build
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

usage() {
  echo "usage: $0 [--build-only]" >&2
  exit 2
}
serve=1
case "$#:${1:-}" in
  0:) ;;
  1:--build-only) serve=0 ;;
  *) usage ;;
esac

ensure_web_tools
# Standard output carries the address alone; the build speaks on standard error.
echo "building build/web/site …" >&2
{
  cmake --preset web
  cmake --build --preset web -j "$(nproc)"
} >/dev/null
if [ "$serve" = 1 ]; then
  exec node web/serve.js build/web/site 8000
fi
