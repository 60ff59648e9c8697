#!/usr/bin/env bash
# Refuses an include that goes against the arrows between the layers of
# cmake/layers.txt, naming the file and the line. The build runs it before it
# compiles anything.
#
#   check-includes.sh [--root DIR] [--stamp FILE]
#
# DIR is the source tree (the folder above this script unless given); FILE is
# touched when every include goes the right way.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
stamp=
while (($#)); do
    case $1 in
    --root) root=$2; shift 2 ;;
    --stamp) stamp=$2; shift 2 ;;
    *) echo "check-includes.sh: unknown argument: $1" >&2; exit 2 ;;
    esac
done
layers=$root/cmake/layers.txt
if [[ ! -r $layers ]]; then
    echo "check-includes.sh: cannot read $layers" >&2
    exit 2
fi
cd "$root"

# Every source and header of the folders and files the table names.
files=()
while read -r kind path _; do
    [[ $kind == path ]] || continue
    if [[ $path == */ ]]; then
        for f in "$path"*.h "$path"*.cpp; do
            [[ -f $f ]] && files+=("$f")
        done
    elif [[ -f $path ]]; then
        files+=("$path")
    fi
done <"$layers"
if ((${#files[@]} == 0)); then
    [[ -n $stamp ]] && touch "$stamp"
    exit 0
fi

# grep prints "file:line:text" for each include line; awk judges them. The
# include "qorvel/x.h" names include/qorvel/x.h; a name without a folder is
# beside the file that includes it.
grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "${files[@]}" |
    sort -u | awk -v layers="$layers" '
    function layerOf(file,    best, len, p, rest) {
        best = ""; len = -1
        for (p in pathLayer) {
            if (substr(p, length(p)) == "/") {
                if (index(file, p) != 1) continue
                rest = substr(file, length(p) + 1)
                if (rest == "" || index(rest, "/") != 0) continue
            } else if (file != p) {
                continue
            }
            if (length(p) > len) { best = pathLayer[p]; len = length(p) }
        }
        return best
    }
    BEGIN {
        while ((getline line < layers) > 0) {
            n = split(line, w, /[ \t]+/)
            if (w[1] == "layer") {
                uses[w[2], w[2]] = 1
                for (i = 3; i <= n; ++i) uses[w[2], w[i]] = 1
            } else if (w[1] == "path") {
                pathLayer[w[2]] = w[3]
            }
        }
        bad = 0
    }
    {
        # file:line:text; the file names of the tree hold no colon.
        first = index($0, ":"); file = substr($0, 1, first - 1)
        rest = substr($0, first + 1); second = index(rest, ":")
        lineNo = substr(rest, 1, second - 1); text = substr(rest, second + 1)
        if (!match(text, /["<][^">]+[">]/)) next
        name = substr(text, RSTART + 1, RLENGTH - 2)
        if (index(name, "qorvel/") == 1) {
            target = "include/" name
        } else if (index(name, "/") == 0) {
            dir = file; sub(/[^\/]*$/, "", dir); target = dir name
        } else {
            target = name
        }
        to = layerOf(target)
        if (to == "") next
        from = layerOf(file)
        if (!((from, to) in uses)) {
            printf "%s:%s: includes %s, but the layer %s may not use the layer %s\n", file, lineNo, name, from, to
            bad = 1
        }
    }
    END { exit bad }
' || { echo "check-includes.sh: includes that go against cmake/layers.txt" >&2; exit 1; }
[[ -n $stamp ]] && touch "$stamp"
exit 0
