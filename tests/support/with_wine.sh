#!/usr/bin/env bash
# Runs a command inside a wine session of its own: a private prefix in the given folder, and one
# wineserver kept up for the whole command, so that each Windows program starts in milliseconds
# and no helper process that wine starts holds the command's output open. The server is stopped
# at the end, however the command ends.
#   with_wine.sh PREFIX-FOLDER COMMAND...
set -euo pipefail
WINEPREFIX=$(realpath -m "$1")
shift
export WINEPREFIX WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
quiet() { "$@" </dev/null >/dev/null 2>&1; }
trap 'quiet wineserver -k || true' EXIT
quiet wineserver -p
quiet wineboot -i
"$@"
