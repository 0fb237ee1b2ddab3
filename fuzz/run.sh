#!/bin/sh
# Runs the libFuzzer binaries of a clang build for a while each, one after another.
# New inputs go to a working corpus under the build folder; the committed seeds in
# fuzz/corpus are read, never written. Crash inputs land in BUILD/fuzz-artifacts/NAME/.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS] [NAME...]   (NAME: layout, image, ...)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
names=${*:-layout image plist decoding script selector settings_value outside_json catalogue}
status=0
for name in $names; do
    work="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$work" "$artifacts"
    dict=""
    if [ -f "$here/dict/$name.dict" ]; then
        dict="-dict=$here/dict/$name.dict"
    fi
    echo "== fuzz_$name for ${seconds}s"
    # -timeout: an input that takes seconds is a hang worth keeping.
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$artifacts/" $dict "$work" "$here/corpus/$name"; then
        echo "== fuzz_$name stopped on a finding; see $artifacts"
        status=1
    fi
done
exit $status
