#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it in a window; without a display it says so
# and runs the headless demo instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target trackwright
bin=build/release/src/trackwright
# The heap on huge pages where the kernel offers them (transparent huge pages in "madvise" mode): a large
# layout then runs faster and steadier, with fewer address-translation misses. Others ignore it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:-glibc.malloc.hugetlb=1}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" play "$@"
fi
echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running the headless demo instead."
exec "$bin" demo "$@"
