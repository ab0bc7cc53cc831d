#!/usr/bin/env bash
# Cross-builds the headless libraries (the engine and the game's folders, the program without its
# desktop front end) and every test for 64-bit ARM, then runs the tests under qemu-user: proof that the
# engine builds and passes without SSE (engine/core/simd.h takes its plain C++ path there).
#
#   scripts/cross-arm64.sh [--install] [ctest arguments...]
#
# --install (as root) sets up what it needs first: the cross compiler, qemu-user, and the arm64 -dev
# packages through Debian multiarch (dpkg --add-architecture arm64). glm and nlohmann-json are
# header-only and shared between architectures. The build goes to build/arm64. It takes a while (the
# tests run emulated), so CI runs the forced scalar preset instead (cmake --workflow --preset scalar).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--install" ]; then
  shift
  dpkg --add-architecture arm64
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    g++-aarch64-linux-gnu qemu-user \
    libsqlite3-dev:arm64 libcurl4-openssl-dev:arm64 libstb-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
fi

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
  command -v "$tool" >/dev/null || { echo "cross-arm64: $tool is missing (run with --install as root)" >&2; exit 2; }
done

# A user's build type, so warnings are not errors (GCC 12 reports a false free-nonheap-object at -O2).
cmake -S . -B build/arm64 -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRACKWRIGHT_WERROR=OFF -DTRACKWRIGHT_DESKTOP=OFF -DTRACKWRIGHT_BENCH=OFF -DTRACKWRIGHT_TESTS=ON
cmake --build build/arm64 -j6
# Under qemu-user five tests run into their time limit with no fault of the code's seen on x86: the two
# preference tests that fork a second process, the mixer's thread test and the two web fetches through
# curl. They are left out unless other ctest arguments are given.
if [ $# -eq 0 ]; then
  set -- -E 'PrefsTest\.(SetSurvivesKillNine|TwoProcessesShareOneFile)|MixerThreads\.|Services\.WebFetch(AgainstLoopbackServer|OfAClosedPortIsAnError)'
fi
ctest --test-dir build/arm64 -j6 --output-on-failure "$@"
