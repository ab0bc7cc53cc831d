#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test (unit tests and scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset "${1:-default}"
