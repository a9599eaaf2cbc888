#!/usr/bin/env bash
# Installs the Debian packages of scripts/debian-packages.txt that are not installed yet. A
# package named with an architecture (wine32:i386) needs that architecture in dpkg, which is
# added first where it is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mapfile -t wanted < <(grep -Ev '^\s*(#|$)' "$here/debian-packages.txt" | sed 's/\s*#.*//; s/\s*$//')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

native="$(dpkg --print-architecture)"
for pkg in "${missing[@]}"; do
  arch="${pkg##*:}"
  if [ "$arch" != "$pkg" ] && [ "$arch" != "$native" ] && [ "$arch" != all ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "Adding the $arch architecture to dpkg, for $pkg (dpkg --add-architecture $arch)"
    "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
  fi
done

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
