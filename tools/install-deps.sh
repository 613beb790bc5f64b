#!/usr/bin/env bash
# Installs the Debian packages Ringfall needs to build, test and play, when they are missing.
# As root it runs apt-get itself; otherwise it prints the exact sudo line and stops.
# `install-deps.sh web` adds what the browser build needs; `web-test` adds the headless browser.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make clang-format
  libsqlite3-dev libglm-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libfontconfig-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei fontconfig
  xvfb xauth xdotool libgl1-mesa-dri libegl1 libegl-mesa0
  clang libclang-rt-dev
)
case "${1:-}" in
  web) packages+=(emscripten node-acorn libstb-dev fonttools python3-fonttools) ;;
  web-test) packages+=(chromium chromium-driver python3-selenium) ;;
  "") ;;
  *) echo "install-deps.sh: unknown extra set '$1' (web, web-test)"; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "ringfall: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "ringfall: not root; run this once, then try again:"
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
