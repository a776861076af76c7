#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a function, method, public member, parameter or local variable
# is not spelled the Qt way (.clang-tidy holds the rules); lists each name
# once with where it is declared. Needs a built tree: the compile database
# and the generated moc files of BUILD_DIR (default build).
#
#   scripts/check-names.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
if ! command -v run-clang-tidy >/dev/null; then
  echo "check-names: clang-tidy is not installed (make bootstrap installs it)" >&2
  exit 1
fi
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "check-names: $build/compile_commands.json is missing; build first (make build)" >&2
  exit 1
fi
# Only the project's own sources: generated moc and resource files are left out.
mapfile -t sources < <(git ls-files '*.cpp' | grep -v '^fuzz/' | sed "s|^|$root/|")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build" -j "$(nproc)" \
  -header-filter="^$root/(common|linktally|tallyscope|tests|bench)/" "${sources[@]}" >"$log" 2>&1 || true
mapfile -t strays < <(sed 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -oP '^\S+: warning: invalid case style for .*(?= \[readability-identifier-naming\])' | sort -u)
if ((${#strays[@]})); then
  echo "check-names: these names are not spelled the Qt way (.clang-tidy):" >&2
  printf '  %s\n' "${strays[@]#"$root/"}" >&2
  exit 1
fi
if grep -q 'error:' <(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v 'qrc_\|no input files\|expected exactly one compiler job'); then
  echo "check-names: clang-tidy could not read every file:" >&2
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep 'error:' | sort -u | head -20 >&2
  exit 1
fi
echo "check-names: every name is spelled the Qt way"
