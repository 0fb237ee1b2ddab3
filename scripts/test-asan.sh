#!/usr/bin/env bash
# Builds the `asan` preset (AddressSanitizer + UBSan, build-asan/) and runs the fast
# tier under it: every gtest case (label "unit") and the fuzz corpora replays (label
# "fuzz"). Any sanitizer report fails the run: ASan stops at its first error, UBSan
# is built not to recover, and LeakSanitizer checks every test's exit (the tests that
# start a JVM switch it off for themselves; other exceptions are listed, with their
# reasons, in tests/sanitizers/lsan.supp).
#   scripts/test-asan.sh [-j N]     N parallel tests (default: the number of CPUs)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
if [ "${1:-}" = "-j" ] && [ -n "${2:-}" ]; then
  jobs="$2"
fi

bash scripts/setup.sh
start=$SECONDS
cmake --preset asan >/dev/null
cmake --build --preset asan -- -j"$jobs"
echo "test-asan: build took $((SECONDS - start)) s" >&2

# A gtest case without the label would silently drop out of this tier.
python3 - build-asan <<'PY'
import json, subprocess, sys
listing = json.loads(subprocess.run(["ctest", "--test-dir", sys.argv[1], "--show-only=json-v1"],
                                    check=True, capture_output=True, text=True).stdout)
unlabelled = []
for test in listing["tests"]:
    command = " ".join(test.get("command", []))
    labels = next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"), [])
    if "--gtest_filter=" in command and "unit" not in labels:
        unlabelled.append(test["name"])
if unlabelled:
    print("test-asan: gtest cases without the label \"unit\": " + ", ".join(unlabelled[:20]), file=sys.stderr)
    sys.exit(1)
PY

start=$SECONDS
ctest --preset asan -L 'unit|fuzz' -j "$jobs"
echo "test-asan: tests took $((SECONDS - start)) s" >&2

# Then 2,000 seeded monkey events through the player under the sanitizers, from a
# first launch (scripts/monkey-soak.sh fails on any sanitizer report).
start=$SECONDS
bash scripts/monkey-soak.sh --player build-asan/player/lark_player --events 2000 1
echo "test-asan: the monkey took $((SECONDS - start)) s" >&2
