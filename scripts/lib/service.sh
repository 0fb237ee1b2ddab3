# Sourced by scripts that run the player beside the local publisher service
# (tools/publisher_service): start_publisher_service starts it on a free loopback port
# and sets $publisher_service to its address, and $service_scratch to a scratch folder
# of the caller's; the service is stopped and the folder removed when the script
# exits, however it exits. Needs `set -euo pipefail` and the repository as the current folder.
_service_work=
_service_pid=
_stop_publisher_service() {
    if [[ -n "$_service_pid" ]]; then
        kill "$_service_pid" 2>/dev/null || true
        wait "$_service_pid" 2>/dev/null || true
        _service_pid=
    fi
    if [[ -n "$_service_work" ]]; then
        rm -rf "$_service_work"
    fi
}

start_publisher_service() {
    _service_work=$(mktemp -d)
    trap _stop_publisher_service EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    python3 tools/publisher_service/publisher_service.py --quiet --port-file "$_service_work/port" >/dev/null &
    _service_pid=$!
    for _ in $(seq 100); do
        [[ -s "$_service_work/port" ]] && break
        if ! kill -0 "$_service_pid" 2>/dev/null; then
            echo "$0: the local publisher service did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    if [[ ! -s "$_service_work/port" ]]; then
        echo "$0: the local publisher service gave no port" >&2
        exit 1
    fi
    publisher_service="http://127.0.0.1:$(cat "$_service_work/port")"
    service_scratch="$_service_work/scratch"
    mkdir -p "$service_scratch"
}
