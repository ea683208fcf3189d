#!/usr/bin/env bash
# Runs a command inside a wine session of its own: a private prefix in the given folder, and one
# wineserver kept up for the whole command, so that each Windows program starts in milliseconds
# and no helper process that wine starts holds the command's output open. The server is stopped
# at the end, however the command ends, and the retries of wine_run.sh are listed.
#   with_wine.sh PREFIX-FOLDER COMMAND...
set -euo pipefail
WINEPREFIX=$(realpath -m "$1")
shift
WINE_RETRY_LOG=$WINEPREFIX/retries.log
export WINEPREFIX WINEDEBUG=-all WINE_RETRY_LOG
mkdir -p "$WINEPREFIX"
: >"$WINE_RETRY_LOG"
quiet() { "$@" </dev/null >/dev/null 2>&1; }
finish() {
    quiet wineserver -k || true
    if [ -s "$WINE_RETRY_LOG" ]; then
        echo "Test programs that wine failed to start and that were run once more:" >&2
        cat "$WINE_RETRY_LOG" >&2
    fi
}
trap finish EXIT
quiet wineserver -p
quiet wineboot -i
"$@"
