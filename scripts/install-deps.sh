#!/usr/bin/env bash
# Installs Debian packages, asking apt-get only for what is missing: the ones
# named, or by default those the build, the tests and the real window need.
#   scripts/install-deps.sh [package ...]
set -eu
packages=(cmake ninja-build pkg-config g++ libsdl2-dev libpng-dev libgtest-dev python3
          libbenchmark-dev libx11-dev xvfb xdotool x11-apps desktop-file-utils)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
