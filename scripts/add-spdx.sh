#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every tracked source file that lacks it the licence line that
# scripts/check-spdx.sh asks for: first line, or right after a #! line.
# Running it again changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly licence='SPDX-License-Identifier: GPL-3.0-or-later'

comment_for() {
    case "$1" in
    *.cpp | *.h) echo "//" ;;
    *) echo "#" ;;
    esac
}

mapfile -t files < <(bash scripts/check-spdx.sh 2>/dev/null || true)
for file in "${files[@]}"; do
    [[ -n $file ]] || continue
    line="$(comment_for "$file") $licence"
    temporary=$(mktemp "$file.spdx.XXXXXX")
    {
        first=
        got_first=false
        if IFS= read -r first || [[ -n $first ]]; then
            got_first=true
        fi
        if $got_first && [[ $first == '#!'* ]]; then
            printf '%s\n%s\n' "$first" "$line"
        else
            printf '%s\n' "$line"
            if $got_first; then printf '%s\n' "$first"; fi
        fi
        cat
    } <"$file" >"$temporary"
    chmod --reference="$file" "$temporary"
    mv "$temporary" "$file"
    echo "add-spdx: $file"
done
