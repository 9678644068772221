#!/usr/bin/env bash
# Builds the course in release mode and starts it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/release"
program="$build/app/english-course"

"$root/scripts/setup.sh"

# The tests are built and run by test.sh; here only the program and its content are needed.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOURSE_TESTS=OFF
cmake --build "$build"

if [[ ! -x "$program" ]]; then
    echo "run.sh: the course program is not built yet ($program does not exist)" >&2
    exit 1
fi
# Start from the application folder, where the module files and recordings lie.
cd "$build/app"
exec "$program"
