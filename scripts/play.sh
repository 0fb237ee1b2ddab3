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

work=$(mktemp -d)
service_pid=
stop_service() {
    if [[ -n "$service_pid" ]]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        service_pid=
    fi
    rm -rf "$work"
}
trap stop_service EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

python3 tools/publisher_service/publisher_service.py --quiet --port-file "$work/port" >/dev/null &
service_pid=$!
for _ in $(seq 100); do
    [[ -s "$work/port" ]] && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
        echo "play.sh: the local publisher service did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [[ ! -s "$work/port" ]]; then
    echo "play.sh: the local publisher service gave no port" >&2
    exit 1
fi
service="http://127.0.0.1:$(cat "$work/port")"
echo "play.sh: publisher service at $service" >&2

# Not exec: the trap stops the service once the player has ended, however it ends.
status=0
./build/player/lark_player --service "$service" "$@" || status=$?
exit "$status"
