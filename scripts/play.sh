#!/usr/bin/env bash
# Builds the game and runs the player: a window when there is a display, else the
# headless demo playthrough. Extra arguments go to the player.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lark_player
exec ./build/player/lark_player "$@"
