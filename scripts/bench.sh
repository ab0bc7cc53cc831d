#!/usr/bin/env bash
# Builds the release preset and runs every benchmark (or those named: scripts/bench.sh core walker).
# Figures depend on the machine and its load; run on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
names=("$@")
# The heap on huge pages where the kernel offers them (transparent huge pages in "madvise" mode): a large
# layout then runs faster and steadier, with fewer address-translation misses. Others ignore it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:-glibc.malloc.hugetlb=1}"
if [ ${#names[@]} -eq 0 ]; then
  for b in build/release/bench/bench_*; do names+=("${b##*/bench_}"); done
fi
for n in "${names[@]}"; do
  echo "== bench_$n"
  "build/release/bench/bench_$n"
done
