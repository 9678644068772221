#!/usr/bin/env bash
# Makes the placeholder recordings listed in APP_DIR/recordings.txt (written by the content builder):
# one line per recording, "relative/path/file.mp3<TAB>phrase". Each phrase is spoken with espeak-ng and
# encoded with lame, in parallel. The phrase is kept beside its recording as file.mp3.txt, so a
# recording is made again only when it is missing or its phrase changed.
set -euo pipefail

usage() {
    echo "usage: make-recordings.sh APP_DIR" >&2
    exit 2
}

(($# == 1)) || usage
[[ -d "$1" ]] || { echo "make-recordings.sh: $1 is not a folder" >&2; exit 2; }
app_dir=$(cd "$1" && pwd)
list="$app_dir/recordings.txt"

[[ -f "$list" ]] || exit 0

# Speaks one phrase into one recording. Runs in a worker process; everything is written under
# temporary names in the target folder and renamed at the end, so a killed run never leaves a
# half-written mp3 and the phrase file is only updated once its recording is complete.
# shellcheck disable=SC2317  # called through xargs
make_one() {
    # Not local: the EXIT trap runs after this function has returned.
    out=$1 phrase=$2
    mkdir -p "$(dirname "$out")"
    wav=$(mktemp "$out.part.XXXXXX")
    mp3=$(mktemp "$out.part.XXXXXX")
    txt=$(mktemp "$out.part.XXXXXX")
    trap 'rm -f "$wav" "$mp3" "$txt"' EXIT
    trap 'exit 1' INT TERM
    # "--" so that a phrase starting with "-" is spoken, not taken as an option.
    if ! espeak-ng -v en-gb -s 140 -w "$wav" -- "$phrase" \
        || ! lame --quiet -m m -b 64 "$wav" "$mp3"; then
        echo "make-recordings.sh: failed to make $out" >&2
        return 1
    fi
    printf '%s\n' "$phrase" >"$txt"
    chmod 644 "$mp3" "$txt"
    mv -f "$mp3" "$out"
    mv -f "$txt" "$out.txt"
}
export -f make_one

failed=0
declare -A seen=()
jobs=()
line_no=0
while IFS= read -r line || [[ -n "$line" ]]; do
    line_no=$((line_no + 1))
    line=${line%$'\r'}
    [[ -n "$line" ]] || continue
    where="recordings.txt:$line_no"
    if [[ "$line" != *$'\t'* ]]; then
        echo "make-recordings.sh: $where: expected \"path<TAB>phrase\", refused" >&2
        failed=1
        continue
    fi
    path=${line%%$'\t'*}
    phrase=${line#*$'\t'}
    if [[ -z "$path" || "$path" == /* || "/$path/" == */../* || "$path" != *.mp3 ]]; then
        echo "make-recordings.sh: $where: path \"$path\" must be relative, end in .mp3 and have no .. part; refused" >&2
        failed=1
        continue
    fi
    if [[ -z "$phrase" ]]; then
        echo "make-recordings.sh: $where: $path has an empty phrase; refused" >&2
        failed=1
        continue
    fi
    if [[ -n "${seen[$path]+listed}" ]]; then
        if [[ "${seen[$path]}" != "$phrase" ]]; then
            echo "make-recordings.sh: $where: $path is listed again with a different phrase; refused" >&2
            failed=1
        fi
        continue
    fi
    seen[$path]=$phrase

    out="$app_dir/$path"
    if [[ -f "$out" ]]; then
        # An mp3 without a phrase file beside it was not made here (a publisher's recording): keep it.
        [[ -f "$out.txt" ]] || continue
        [[ "$(<"$out.txt")" == "$phrase" ]] && continue
    fi
    jobs+=("$out" "$phrase")
done <"$list"

made=$((${#jobs[@]} / 2))
if ((made > 0)); then
    # Paths and phrases travel NUL-separated, each as its own argument; nothing is re-read by a shell.
    echo "make-recordings.sh: making $made recording(s) in $app_dir" >&2
    # shellcheck disable=SC2016  # $1 and $2 are the worker's own arguments
    if ! printf '%s\0' "${jobs[@]}" \
        | xargs -0 -n 2 -P "$(nproc)" bash -c 'set -euo pipefail; make_one "$1" "$2"' make-recordings; then
        failed=1
    fi
fi

exit "$failed"
