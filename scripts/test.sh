#!/usr/bin/env bash
# Sets up everything the tests need and runs them all: Debian packages, the build,
# and a private Firebird server on 127.0.0.1 for the several-workstation tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
fbdir="$root/build/fbserver"
port=${LUMIVAR_TEST_FB_PORT:-30517}
trap '"$root/scripts/fbserver.sh" stop "$fbdir"' EXIT
eval "$("$root/scripts/fbserver.sh" start "$fbdir" "$port")"
cd "$root/build"
ctest --output-on-failure -j 2 "$@"
