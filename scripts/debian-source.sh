#!/usr/bin/env bash
# Debian's own source of a package, fetched through apt (from the archive the
# machine installs from, checked against its signed lists) and unpacked once
# into a cache folder; prints the unpacked folder. Later calls find it there.
#   scripts/debian-source.sh <source package> <cache folder>
set -eu
[ $# -eq 2 ] || { echo "usage: $0 <source package> <cache folder>" >&2; exit 2; }
package=$1
mkdir -p "$2"
cache=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
stamp="$cache/$package.unpacked"
if [ -f "$stamp" ] && [ -d "$(cat "$stamp")" ]; then
  cat "$stamp"
  exit 0
fi
# dpkg-source (dpkg-dev) unpacks what apt-get source fetches.
"$here/install-deps.sh" --sources dpkg-dev >&2
work="$cache/$package.fetch"
# The newest version first; an archive may have dropped an older one's
# files, or not hold the newest's yet, so each known version is tried.
# (apt's download user may not read a private folder: fetching as root then
# only warns.)
fetched=false
for version in "" $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rVu); do
  rm -rf "$work" && mkdir -p "$work"
  if (cd "$work" && apt-get source -qq "$package${version:+=$version}" >/dev/null 2>"$work.log"); then
    fetched=true
    break
  fi
done
if ! $fetched; then
  grep -v '^W: Download is performed unsandboxed' "$work.log" >&2 || true
  echo "$0: apt-get source $package failed" >&2
  exit 1
fi
rm -f "$work.log"
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
if [ -z "$unpacked" ]; then
  echo "$0: apt-get source $package gave no source folder" >&2
  exit 1
fi
echo "$unpacked" >"$stamp"
echo "$unpacked"
