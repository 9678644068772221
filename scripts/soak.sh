#!/usr/bin/env bash
# Long random use of the course, for as many seconds as asked:
#   scripts/soak.sh SECONDS [SEED]
# Builds the sanitizer build (build/test, as test.sh does), then runs at the same time, each for
# SECONDS: the random-use test of the headless course, walking every module again and again with
# a new seed each time; and the real program under Xvfb with random X input, its memory and open
# files sampled every second. Fails on a crash, a sanitizer report, a broken invariant or growth.
set -euo pipefail

if (($# < 1 || $# > 2)) || ! [[ "$1" =~ ^[0-9]+$ ]] || (($1 == 0)); then
    echo "usage: scripts/soak.sh SECONDS [SEED]" >&2
    exit 2
fi
seconds=$1
seed=${2:-$(date +%s)}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/test"

"$root/scripts/setup.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOURSE_SANITIZE=ON -DCOURSE_WERROR=ON >/dev/null
cmake --build "$build" --target app_tests e2e_soak

cd "$build/app"
logs=$(mktemp -d)
echo "soak.sh: ${seconds} s, seed $seed; logs in $logs"

COURSE_RANDOM_SECONDS=$seconds COURSE_RANDOM_SEED=$seed \
    "$build/tests/app_tests" --gtest_filter='RandomUse.*' >"$logs/random-use.log" 2>&1 &
harness=$!
"$build/tests/e2e_soak" "$seconds" "$seed" >"$logs/real-window.log" 2>&1 &
window=$!

# Waits for one of the two; on success prints its summary lines, on failure the end of its log.
failed=0
report() {
    local pid=$1 log=$2 summary=$3 what=$4
    if wait "$pid"; then
        grep -h "$summary" "$log" || true
    else
        echo "soak.sh: $what failed:" >&2
        tail -n 60 "$log" >&2
        failed=1
    fi
}
report "$harness" "$logs/random-use.log" "random steps" "the random-use test"
report "$window" "$logs/real-window.log" "^e2e_soak:" "the real program under random input"
if ((failed == 0)); then
    rm -rf "$logs"
    echo "soak.sh: passed"
fi
exit "$failed"
