#!/bin/sh
# Checks every ADIF log (.adi) of a folder against one membership list and prints a line per
# log: the records found and the members looked for (with --summary, the members worked), or
# why the log could not be checked. The records found in LOG.adi (or its table) go to
# found/LOG.adi beside the logs. Options after the list go to callsieve as they are (--first,
# --mode CW, --summary, ...). Ends with status 1 when a log failed.
#
#   check_logs.sh FOLDER LIST [OPTION...]
#
# CALLSIEVE names the program to run (callsieve on the PATH by default).
set -u
usage="usage: check_logs.sh FOLDER LIST [OPTION...]"
folder=${1:?$usage}
list=${2:?$usage}
shift 2
program=${CALLSIEVE:-callsieve}
found="$folder/found"
mkdir -p "$found" || exit 1

status=0
checked=0
for log in "$folder"/*.adi; do
    [ -e "$log" ] || [ -L "$log" ] || continue
    checked=$((checked + 1))
    name=$(basename "$log")
    if lines=$("$program" --quiet --log "$log" --list "$list" --output "$found/$name" "$@" 2>&1); then
        records=$(printf '%s\n' "$lines" | sed -n 's/^Found \([0-9]*\) .*/\1/p')
        members=$(printf '%s\n' "$lines" | sed -n 's/^Number of processed membership records //p')
        worked=$(printf '%s\n' "$lines" | sed -n 's/^Members worked: //p')
        if [ -n "$worked" ]; then
            echo "$name: $worked members worked"
        else
            echo "$name: ${records:-0} records, $members members looked for"
        fi
    else
        status=1
        echo "$name: not checked: $(printf '%s\n' "$lines" | sed 's/^callsieve: //')"
    fi
done
if [ "$checked" -eq 0 ]; then
    echo "no .adi file in $folder" >&2
    exit 1
fi
exit "$status"
