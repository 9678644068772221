#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build the course, make its content, run its tests and
# run the program, and any more named as arguments (scripts that need more pass them). Installs
# only what is missing; prints nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config g++
    libsdl2-dev libcairo2-dev libpango1.0-dev libmpg123-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    espeak-ng lame
    fonts-comic-neue fonts-dejavu-core fonts-noto-color-emoji
    xvfb xauth
    # the end-to-end test: X input, and the X libraries it reads screenshots and press times with
    xdotool libx11-dev libxi-dev
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

# Root runs apt-get directly: a minimal root system may have no sudo at all.
as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "setup.sh: missing packages: ${missing[*]}" >&2
        echo "setup.sh: not root and sudo is not available; install them as root" >&2
        exit 1
    fi
    as_root=(sudo)
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT

install_missing() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}" >"$log" 2>&1
}

echo "setup.sh: installing ${missing[*]}" >&2
if ! install_missing; then
    # A fresh machine often has stale or empty package lists; refresh them once and retry.
    if ! "${as_root[@]}" apt-get update >"$log" 2>&1 || ! install_missing; then
        cat "$log" >&2
        echo "setup.sh: failed to install: ${missing[*]}" >&2
        exit 1
    fi
fi
