#!/usr/bin/env bash
# Checks the release packages that `make package` built: lintian on the .deb, the files each
# package holds, the Windows texts' line ends, how each program is linked, the .exe's version
# resource, and a whole job run by the portable program in tmux.
# Usage: check_packages.sh DEB_BUILD PORTABLE_BUILD WINDOWS_BUILD
set -uo pipefail
deb_build=$1 portable_build=$2 windows_build=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(callsieve VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
deb=$deb_build/callsieve_${version}_amd64.deb
tarball=$portable_build/callsieve-$version-linux-x86_64.tar.gz
zip=$windows_build/callsieve-$version-windows-x86_64.zip
scratch=$(mktemp -d)
tmux_server=callsieve-package-$$
trap 'tmux -L "$tmux_server" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT

passed=0 failed=0
# Runs one check (a command) and reports it under its name.
check() {
    local name=$1
    shift
    if "$@"; then
        echo "ok      $name"
        passed=$((passed + 1))
    else
        echo "FAILED  $name"
        failed=$((failed + 1))
    fi
}

# Compares a list of files (standard input, folders left out) with the expected one.
holds_exactly() {
    local expected=$1
    diff -u <(sort <<<"$expected") <(grep -v '/$' | sort)
}

deb_files() {
    dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | holds_exactly "\
usr/bin/callsieve
usr/share/doc/callsieve/README.md
usr/share/doc/callsieve/changelog.gz
usr/share/doc/callsieve/copyright
usr/share/doc/callsieve/examples/log.adi
usr/share/doc/callsieve/examples/log.cbr
usr/share/doc/callsieve/examples/log.txt
usr/share/doc/callsieve/examples/members.txt
usr/share/doc/callsieve/examples/roster.txt
usr/share/man/man1/callsieve.1.gz"
}

tarball_files() {
    tar -tzf "$tarball" | holds_exactly "\
callsieve-$version-linux-x86_64/LICENSE
callsieve-$version-linux-x86_64/README
callsieve-$version-linux-x86_64/callsieve
callsieve-$version-linux-x86_64/callsieve.1
callsieve-$version-linux-x86_64/examples/log.adi
callsieve-$version-linux-x86_64/examples/log.cbr
callsieve-$version-linux-x86_64/examples/log.txt
callsieve-$version-linux-x86_64/examples/members.txt
callsieve-$version-linux-x86_64/examples/roster.txt"
}

zip_files() {
    unzip -Z1 "$zip" | holds_exactly "\
callsieve-$version-windows-x86_64/LICENSE.txt
callsieve-$version-windows-x86_64/NOTICES.txt
callsieve-$version-windows-x86_64/README.txt
callsieve-$version-windows-x86_64/callsieve.exe
callsieve-$version-windows-x86_64/examples/log.adi
callsieve-$version-windows-x86_64/examples/log.cbr
callsieve-$version-windows-x86_64/examples/log.txt
callsieve-$version-windows-x86_64/examples/members.txt
callsieve-$version-windows-x86_64/examples/roster.txt"
}

# A text for Notepad: printable ASCII only, every line ended by CR LF, the last one too, and no
# line longer than 78 characters, so that it reads without word wrap.
windows_text() {
    local text=$scratch/$1 lines line_feeds carriage_returns
    unzip -p "$zip" "callsieve-$version-windows-x86_64/$1" >"$text" || return 1
    lines=$(LC_ALL=C grep -c $'\r$' "$text")
    line_feeds=$(tr -cd '\n' <"$text" | wc -c)
    carriage_returns=$(tr -cd '\r' <"$text" | wc -c)
    [ "$lines" -gt 0 ] && [ "$lines" -eq "$line_feeds" ] && [ "$lines" -eq "$carriage_returns" ] &&
        [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] &&
        ! LC_ALL=C grep -qP '[^\x20-\x7e\r]' "$text" &&
        tr -d '\r' <"$text" | awk 'length > 78 { exit 1 }'
}

unpack() {
    mkdir -p "$scratch/deb" "$scratch/tarball" "$scratch/zip"
    dpkg-deb -x "$deb" "$scratch/deb" && tar -xzf "$tarball" -C "$scratch/tarball" &&
        unzip -q "$zip" -d "$scratch/zip"
}

# Every library the .deb's program loads belongs to a package that its Depends field names.
deb_depends_cover_libraries() {
    local depends library package
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in $(objdump -p "$scratch/deb/usr/bin/callsieve" | awk '/NEEDED/ {print $2}'); do
        package=$(dpkg -S "*/$library" | head -n 1 | cut -d : -f 1)
        sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$package" ||
            { echo "$library is in $package" >&2; return 1; }
    done
}

# The portable program has no dynamic section at all: no loader, no library to find.
portable_program_static() {
    local program=$scratch/tarball/callsieve-$version-linux-x86_64/callsieve
    ! objdump -p "$program" | grep -qE 'NEEDED|INTERP' && ! readelf -l "$program" | grep -q INTERP
}

runs_version() {
    [ "$("$1" --version)" = "CALLSIEVE $version" ]
}

# The .exe stays small and imports only DLLs that every Windows has.
exe_standalone() {
    local exe=$scratch/zip/callsieve-$version-windows-x86_64/callsieve.exe
    [ "$(stat -c %s "$exe")" -lt 1000000 ] &&
        ! objdump -p "$exe" | awk '/DLL Name:/ {print toupper($3)}' |
            grep -vxE 'KERNEL32.DLL|MSVCRT.DLL|USER32.DLL|ADVAPI32.DLL|SHELL32.DLL'
}

exe_version_resource() {
    local exe=$scratch/zip/callsieve-$version-windows-x86_64/callsieve.exe resource
    resource=$(x86_64-w64-mingw32-windres -i "$exe" -O rc) || return 1
    grep -q "FILEVERSION ${version%%.*}, $((10#${version#*.})), 0, 0" <<<"$resource" &&
        grep -q "VALUE \"ProductName\", \"CALLSIEVE\"" <<<"$resource" &&
        grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resource" &&
        grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$resource" &&
        grep -q "VALUE \"FileDescription\", \"CALLSIEVE - [^\"]" <<<"$resource"
}

# Waits up to 10 s for TEXT to show in the tmux pane.
wait_for_screen() {
    for _ in $(seq 100); do
        tmux -L "$tmux_server" capture-pane -p -t job | grep -qF "$1" && return 0
        sleep 0.1
    done
    echo "not shown: $1" >&2
    return 1
}

# The portable program takes a whole job in an 80 x 30 tmux window and writes the output the
# end-to-end tests expect from the sample files.
portable_job() {
    local work=$scratch/job
    mkdir -p "$work"
    cp "$source_dir/examples/log.txt" "$source_dir/examples/members.txt" "$work/"
    tmux -L "$tmux_server" -f /dev/null new-session -d -s job -x 80 -y 30 -c "$work" \
        "$scratch/tarball/callsieve-$version-linux-x86_64/callsieve; echo \$? >status" || return 1
    wait_for_screen '[F2]' && tmux -L "$tmux_server" send-keys -t job '#' &&
        wait_for_screen 'Input log filename:' &&
        tmux -L "$tmux_server" send-keys -t job -l 'log.txt' && tmux -L "$tmux_server" send-keys -t job Enter &&
        wait_for_screen 'Input Membership list filename:' &&
        tmux -L "$tmux_server" send-keys -t job -l 'members.txt' && tmux -L "$tmux_server" send-keys -t job Enter &&
        wait_for_screen 'Output filename:' &&
        tmux -L "$tmux_server" send-keys -t job -l 'contacts.out' && tmux -L "$tmux_server" send-keys -t job Enter &&
        wait_for_screen 'Select mode' && tmux -L "$tmux_server" send-keys -t job Enter || return 1
    for _ in $(seq 100); do
        [ -s "$work/status" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/status" 2>/dev/null)" = 0 ] &&
        cmp "$work/contacts.out" "$source_dir/tests/e2e/expected/all.out"
}

check "lintian: no error or warning on the .deb" \
    lintian --fail-on error,warning --info "$deb"
check "the .deb holds the program, the manual, the copyright, changelog, README and examples" deb_files
check "the .tar.gz holds the program, README, LICENSE, the manual and examples in one folder" tarball_files
check "the .zip holds callsieve.exe, README.txt, LICENSE.txt, NOTICES.txt and examples\\" zip_files
check "README.txt is plain ASCII text with CR LF line ends" windows_text README.txt
check "LICENSE.txt is plain ASCII text with CR LF line ends" windows_text LICENSE.txt
check "NOTICES.txt is plain ASCII text with CR LF line ends" windows_text NOTICES.txt
if check "the packages unpack" unpack; then
    check "the .deb's Depends covers every library its program loads" deb_depends_cover_libraries
    check "the .deb's program runs" runs_version "$scratch/deb/usr/bin/callsieve"
    check "the portable program is fully static" portable_program_static
    check "the portable program runs" runs_version \
        "$scratch/tarball/callsieve-$version-linux-x86_64/callsieve"
    check "callsieve.exe is under 1 MB and imports system DLLs only" exe_standalone
    check "callsieve.exe carries its version resource" exe_version_resource
    check "the portable program runs a whole job in tmux" portable_job
fi
echo "package checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
