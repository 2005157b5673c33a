#!/usr/bin/env bash
# Sets up Lumivar on this machine and starts it on the embedded database.
# The installation folder is $LUMIVAR_HOME (default $HOME/Lumivar); a first run creates it
# and prints the first user's name and initial password once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
home=${LUMIVAR_HOME:-$HOME/Lumivar}
if [ ! -f "$home/Config.ini" ]; then
  "$root/build/tools/lumivar-admin" init
  if [ "${LUMIVAR_DEMO:-1}" = "1" ]; then
    "$root/build/tools/lumivar-admin" demo || true
  fi
fi
exec "$root/build/src/lumivar" "$@"
