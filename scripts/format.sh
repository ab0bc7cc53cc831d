#!/usr/bin/env bash
# Formats the project's C++ sources in place with the one .clang-format, or, with --check, lists the
# files that drift from it and fails without touching them.
#
#   scripts/format.sh [--check] [FILE...]
#
# Without FILEs: every C++ file git tracks under src/, tests/, bench/ and fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
                                        'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ $check -eq 0 ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi

drift=()
for f in "${files[@]}"; do
  clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || drift+=("$f")
done
if [ ${#drift[@]} -gt 0 ]; then
  printf '%s\n' "${drift[@]}"
  echo "format: ${#drift[@]} file(s) differ from .clang-format; scripts/format.sh formats them" >&2
  exit 1
fi
