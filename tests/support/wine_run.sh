#!/usr/bin/env bash
# The emulator of the Windows test build: runs a test program under wine. On a loaded machine
# wine now and then fails to start a program at all: it ends with a failure having printed
# nothing. Then, and only then, the program is run once more, and the retry is written to
# standard error and to $WINE_RETRY_LOG (with_wine.sh prints that log at its end). Any other
# failure stands as it is.
#   wine_run.sh PROGRAM.exe ARGUMENTS...
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1
status=$?
if [ "$status" -ne 0 ] && [ ! -s "$output" ]; then
    note="wine retry: $* ended with $status having printed nothing; running it once more"
    echo "$note" >&2
    if [ -n "${WINE_RETRY_LOG:-}" ]; then
        echo "$note" >>"$WINE_RETRY_LOG"
    fi
    wine "$@"
    exit
fi
cat "$output"
exit "$status"
