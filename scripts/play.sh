#!/usr/bin/env bash
# Builds the game and runs the player: a window when there is a display, else the
# headless demo playthrough. Extra arguments go to the player. Unless they name a
# service of their own (--service URL), the local publisher service
# (tools/publisher_service) runs on a free loopback port for as long as the player
# does, so the promotion panels and the policy text fill.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lark_player

own_service=
for arg in "$@"; do
    if [[ "$arg" == --service || "$arg" == --service=* ]]; then
        own_service=1
    fi
done
if [[ -n "$own_service" ]]; then
    exec ./build/player/lark_player "$@"
fi

source scripts/lib/service.sh
start_publisher_service
service=$publisher_service
echo "play.sh: publisher service at $service" >&2

# Not exec: the trap stops the service once the player has ended, however it ends.
status=0
./build/player/lark_player --service "$service" "$@" || status=$?
exit "$status"
