#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3 clang-format
  libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev libcurl4-openssl-dev
  libsdl2-dev libgl-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=sudo
  else
    echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
    echo "install-deps: run this script as root (or install them with apt-get) and try again." >&2
    exit 1
  fi
else
  SUDO=
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
