#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the freshly built linktally, or says plainly why it can't.
set -euo pipefail
build=${1:-build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "linktally is a desktop program and no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run 'make run' inside a desktop session, or try it headless with: QT_QPA_PLATFORM=offscreen make run" >&2
  exit 1
fi
exec "$build/linktally/app/linktally" "${@:2}"
