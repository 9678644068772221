#!/usr/bin/env bash
# Fuzzes the readers of what a publisher may drop into the course folder, each for SECONDS:
#   scripts/fuzz.sh [--app APP_FOLDER] [--fresh] [SECONDS]     (60 s each unless given)
# module_parser_fuzz (module files), mp3_fuzz (a recording through the decoder and the mixer),
# image_fuzz (a PNG through the renderer's image cache) and layout_fuzz (text, shapes and pictures
# at the module reader's limits, laid out and drawn by the renderer), built with clang and libFuzzer in
# build/fuzz and started from a corpus of the real files: the course's module files and
# recordings from APP_FOLDER, or else from the release build's (build/release, as run.sh makes
# it). New inputs are kept in build/fuzz/corpus for the next run; --fresh starts from the seeds
# alone and keeps nothing (CI's short runs). Prints the executions of each and fails on the first
# crash or sanitizer report; the input that caused it is kept in build/fuzz/findings.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/fuzz"
app=""
fresh=0
seconds=60
while (($#)); do
    case "$1" in
    --app) app=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    *[!0-9]* | "") echo "usage: scripts/fuzz.sh [--app APP_FOLDER] [--fresh] [SECONDS]" >&2; exit 2 ;;
    *) seconds=$1; shift ;;
    esac
done

"$root/scripts/setup.sh" clang libclang-rt-14-dev

# Only the fuzz targets are built with clang; the content, when no folder of it is given, comes
# from the release build, which the project's own compiler makes.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCOURSE_FUZZ=ON -DCOURSE_TESTS=OFF >/dev/null
cmake --build "$build" --target module_parser_fuzz mp3_fuzz image_fuzz layout_fuzz png_seeds
if [[ -z "$app" ]]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOURSE_TESTS=OFF >/dev/null
    cmake --build "$root/build/release" --target content
    app="$root/build/release/app"
fi
if [[ ! -f "$app/main.json" ]]; then
    echo "fuzz.sh: no course in $app" >&2
    exit 1
fi

# Seeds: every module file; every twentieth recording and the test tone (they differ little);
# pictures drawn by cairo in each layout it writes, as the course ships none; the layout target
# starts from nothing, as its bytes are choices, not a file.
# The targets write each input to a scratch file in TMPDIR; a folder of this run's own holds them.
scratch=$(mktemp -d)
corpus="$build/corpus"
if ((fresh)); then corpus="$scratch/corpus"; fi
trap 'rm -rf "$scratch"' EXIT
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/module" "$seeds/mp3" "$seeds/image" "$seeds/layout" "$build/findings"
find "$app" -name '*.json' -exec cp {} "$seeds/module/" \; 2>/dev/null || true
n=0
while IFS= read -r file; do
    if ((n++ % 20 == 0)); then cp "$file" "$seeds/mp3/$(echo "$file" | md5sum | cut -c1-12).mp3"; fi
done < <(find "$app" -name '*.mp3' | sort)
cp "$root/tests/data/tone.mp3" "$seeds/mp3/"
"$build/fuzz/png_seeds" "$seeds/image" >/dev/null

status=0
for target in module mp3 image layout; do
    program="$build/fuzz/${target/module/module_parser}_fuzz"
    mkdir -p "$corpus/$target"
    log="$build/$target.log"
    # New inputs go to the corpus folder, so that later runs start where this one stopped.
    # fontconfig, which the renderer's text needs, keeps its configuration for good.
    if TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
        "$program" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus/$target" "$seeds/$target" >"$log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        echo "fuzz.sh: $target: $runs executions in ${seconds} s, clean"
    else
        echo "fuzz.sh: $target: FAILED; see $log and $build/findings" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit "$status"
