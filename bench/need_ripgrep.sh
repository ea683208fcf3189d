#!/bin/sh
# Installs Debian's ripgrep for the benchmark when rg is missing; the benchmark runs without it.
command -v rg >/dev/null 2>&1 && exit 0
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
echo "installing ripgrep for the benchmark"
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq ripgrep ||
    { $as_root apt-get update -qq && DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq ripgrep; } ||
    echo "ripgrep could not be installed; the benchmark goes on without it"
exit 0
