#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Quorvel need.
# Only packages that are missing are installed; when everything is present it prints nothing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config clang-14 libclang-rt-14-dev
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev libplist-dev
  # engine and game dependencies
  libexpat1-dev libtinyxml2-dev libminizip-dev zlib1g-dev uthash-dev libbox2d-dev
  libsdl2-dev libx11-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libopenal-dev libopenal1 libsndfile1-dev libpng-dev libturbojpeg0-dev libcurl4-openssl-dev
  # developer tools: bitmap-font generation, window tests on a private X server (reading its
  # window properties, and a small window manager for what only a window manager carries out), the
  # include check, the comma-decimal locale of the number-parsing test
  libfreetype-dev fonts-dejavu-core xvfb xauth x11-utils evilwm python3 locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else
    echo "install-deps: missing packages (${missing[*]}) and not running as root" >&2; exit 1
  fi
else
  SUDO=
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
