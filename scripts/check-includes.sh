#!/usr/bin/env bash
# Fails when a file includes a folder above its own or beside it, naming the file and line.
# The stack of folders and the rules for tests, benchmarks and fuzz targets: scripts/check_includes.py.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/check_includes.py "$@"
