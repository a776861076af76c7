#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the tracked source files whose licence line is missing: C++ files
# want "// SPDX-License-Identifier: GPL-3.0-or-later" as their first line,
# CMake, shell and Python files the same after "#" (after the #! line, if
# any). Status 1 when any is missing. scripts/add-spdx.sh adds them.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly licence='SPDX-License-Identifier: GPL-3.0-or-later'
# Files that are not ours to label: copied from elsewhere or written by a tool.
readonly not_ours='(^|/)(third_party|3rdparty|external|generated)/'

# The line that must be there, or nothing for a file that needs none.
wanted_line() {
    case "$1" in
    *.cpp | *.h) echo "// $licence" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo "# $licence" ;;
    esac
}

# The licence line is the first line, or the second after a #! line.
has_licence() {
    local first second
    {
        IFS= read -r first || true
        IFS= read -r second || true
    } <"$1"
    [[ $first == "$2" ]] || [[ $first == '#!'* && $second == "$2" ]]
}

missing=0
while IFS= read -r -d '' file; do
    [[ $file =~ $not_ours ]] && continue
    [[ -f $file ]] || continue # deleted but not yet committed
    line=$(wanted_line "$file")
    [[ -n $line ]] || continue
    if ! has_licence "$file" "$line"; then
        echo "$file"
        missing=$((missing + 1))
    fi
done < <(git ls-files -z)

if ((missing > 0)); then
    echo "check-spdx: $missing files lack the line '$licence'; scripts/add-spdx.sh adds it" >&2
    exit 1
fi
