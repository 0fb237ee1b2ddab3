#!/usr/bin/env bash
# Builds everything and runs every test (unit, service, end-to-end through the player).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
