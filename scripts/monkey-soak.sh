#!/usr/bin/env bash
# The monkey soak: runs `monkey EVENTS SEED` headless for each seed, from a first
# launch on a data folder of its own, beside the local publisher service (as the
# README's player runs), and fails on a status other than 0, a crash or any sanitizer
# report on standard error. Prints each run's report and its speed and memory line.
#   scripts/monkey-soak.sh [--player PATH] [--events N] SEED...
# Defaults: build/player/lark_player, 100000 events, seeds 1 to 5. For the sanitizer
# build: --player build-asan/player/lark_player --events 20000.
set -uo pipefail
cd "$(dirname "$0")/.."

player=build/player/lark_player
events=100000
seeds=()
while [ $# -gt 0 ]; do
    case "$1" in
    --player) player=$2; shift 2 ;;
    --events) events=$2; shift 2 ;;
    *) seeds+=("$1"); shift ;;
    esac
done
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4 5)

# A sanitizer's first report ends the run with a status of its own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-handle_segv=1:detect_leaks=0:abort_on_error=0:exitcode=99}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:exitcode=98}

source scripts/lib/service.sh
start_publisher_service
work=$service_scratch
failed=0
for seed in "${seeds[@]}"; do
    printf 'monkey %s %s\nscene\n' "$events" "$seed" > "$work/soak.script"
    "$player" --headless --seed "$seed" --data "$work/data-$seed" --script "$work/soak.script" \
        --service "$publisher_service" \
        > "$work/out-$seed" 2> "$work/err-$seed"
    status=$?
    report=$(head -n 1 "$work/out-$seed")
    speed=$(grep -o 'monkey: .*' "$work/err-$seed" | tail -n 3)
    echo "seed $seed: status $status"
    echo "  $report"
    echo "$speed" | sed 's/^/  /'
    if [ $status -ne 0 ] || grep -qE 'runtime error|AddressSanitizer|LeakSanitizer|stopped by an error' "$work/err-$seed"; then
        failed=1
        echo "  FAILED; the end of its standard error:"
        tail -n 30 "$work/err-$seed" | sed 's/^/    /'
    fi
done
exit $failed
