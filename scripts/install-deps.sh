#!/usr/bin/env bash
# Installs Debian packages, asking apt-get only for what is missing: the ones
# named, or by default those the build, the tests and the real window need.
# With --sources first, also gives apt the source entries (deb-src) of the
# archives it installs from, so that `apt-get source` works.
#   scripts/install-deps.sh [--sources] [package ...]
set -eu
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Source entries beside every binary one, in a file of our own: one-line
# `deb` entries and deb822 stanzas whose Types hold `deb`. Nothing is added
# when apt has source entries already.
add_source_entries() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list) stanzas=(/etc/apt/sources.list.d/*.sources)
  if grep -qsE '^[[:space:]]*deb-src[[:space:]]' "${lists[@]}" ||
     grep -qsE '^Types:.*deb-src' "${stanzas[@]}"; then
    return 1
  fi
  local out=/etc/apt/sources.list.d/mosak-sources
  {
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "${lists[@]}" 2>/dev/null || true
  } | as_root tee "$out.list" >/dev/null
  # deb822: each stanza whose Types name deb, again with Types deb-src.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ || /(^|\n)Types:[[:space:]]*deb([[:space:]]|$)/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
      "${stanzas[@]}" 2>/dev/null | grep -v '^#' | as_root tee "$out.sources" >/dev/null || true
  for f in "$out.list" "$out.sources"; do [ -s "$f" ] || as_root rm -f "$f"; done
  return 0
}

update_needed=false
if [ "${1:-}" = "--sources" ]; then
  shift
  add_source_entries && update_needed=true
fi
packages=(cmake ninja-build pkg-config g++ libsdl2-dev libpng-dev libgtest-dev python3
          libbenchmark-dev libx11-dev xvfb xdotool x11-apps desktop-file-utils acl)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || $update_needed; then as_root apt-get update -qq; fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
