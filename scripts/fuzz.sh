#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on the whole
# program) and runs each for a while on a working corpus seeded from the project's own files.
#
#   scripts/fuzz.sh                    every target, 12 s each (what CI runs)
#   scripts/fuzz.sh scene 3600         one target for an hour (a long run)
#   scripts/fuzz.sh all 600            every target, 10 minutes each
#
# Prints one line per target: executions, seconds, crashes. A crash leaves its input in
# build/fuzz/crashes/ until that target runs again (replay: build/fuzz/fuzz/<target>_fuzz <file>) and
# the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(scene template image prefs console layout)
if [ $# -gt 0 ] && [ "$1" != "all" ] && ! [[ "$1" =~ ^[0-9]+$ ]]; then targets=("$1"); shift; fi
[ "${1:-}" = "all" ] && shift
seconds="${1:-12}"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
build=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRACKWRIGHT_FUZZ=ON -DTRACKWRIGHT_TESTS=OFF -DTRACKWRIGHT_BENCH=OFF -DTRACKWRIGHT_DESKTOP=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
fi
if ! cmake --build "$build" -j6 --target trackwright $(printf '%s_fuzz ' "${targets[@]}") >"$build/build.log" 2>&1; then
  grep -E "error|FAILED" -A3 "$build/build.log" | head -40 >&2
  echo "fuzz: the build failed (all of it in $build/build.log)" >&2
  exit 1
fi

# Seeds the game makes itself: a store written through the console, a JPEG and a PNG from its pictures.
seeds="$build/seeds"
mkdir -p "$seeds/prefs" "$seeds/image"
if [ ! -f "$seeds/prefs/store" ]; then
  data=$(mktemp -d)
  printf 'prefs set int unlockLevel 4\nprefs set float speedLimit 30\nprefs set string Selected_Train 2\nprefs delete x\n' |
    ASAN_OPTIONS=detect_leaks=0 "$build/src/trackwright" console --data-dir "$data" >/dev/null
  cp "$data/prefs.sqlite3" "$seeds/prefs/store"
  rm -rf "$data"
fi
cp docs/*.png "$seeds/image/" 2>/dev/null || true
if [ ! -f "$seeds/image/seed.jpg" ]; then
  cat > "$build/make_jpeg.c" <<'C'
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
int main(int argc, char** argv) {
  unsigned char px[32 * 24 * 3];
  for (int i = 0; i < 32 * 24; ++i) { px[3*i] = (unsigned char)(i * 7); px[3*i+1] = (unsigned char)(i / 3); px[3*i+2] = 90; }
  return !(stbi_write_jpg(argv[1], 32, 24, 3, px, 80) && stbi_write_jpg(argv[2], 32, 24, 1, px, 40));
}
C
  clang -I/usr/include/stb "$build/make_jpeg.c" -o "$build/make_jpeg" -lm
  "$build/make_jpeg" "$seeds/image/seed.jpg" "$seeds/image/grey.jpg"
fi

seed_dirs() {
  case "$1" in
    scene) echo assets/scenes tests/scenarios/assets/scenes ;;
    template) echo assets/prefabs ;;
    image) echo "$seeds/image" ;;
    prefs) echo "$seeds/prefs" ;;
    console) echo fuzz/corpus/console ;;
    layout) echo fuzz/corpus/layout assets/layouts ;;
  esac
}

failed=0
mkdir -p "$build/crashes"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  log="$build/$t.log"
  rm -f "$build/crashes/$t-"*
  set +e
  # The store target syncs files on every write: on a memory file system that costs nothing.
  tmp="${TMPDIR:-/tmp}"
  [ "$t" = prefs ] && [ -w /dev/shm ] && tmp=/dev/shm
  TMPDIR="$tmp" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/${t}_fuzz" "$corpus" $(seed_dirs "$t") -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  crashes=$(ls "$build/crashes" | grep -c "^$t-" || true)
  printf 'fuzz %-9s %9s executions in %ss, corpus %s, crashes %s\n' "$t" "${runs:-0}" "$seconds" \
    "$(ls "$corpus" | wc -l)" "$crashes"
  if [ $rc -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    grep -m1 -E "ERROR|runtime error|deadly signal" "$log" >&2 || tail -5 "$log" >&2
  fi
done
exit $failed
