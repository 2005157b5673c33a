#!/usr/bin/env bash
# Builds the Debian package lumivar_<version>_amd64.deb and prints its path as the last
# line. On a fresh machine it installs what the build needs first. The build is a
# Release build of the programs only (no tests, no benchmarks) in build-package/; with a
# folder as argument, that build folder is packaged instead (CI packages the build its
# tests ran on).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" >&2
build=${1:-"$root/build-package"}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
fi
cmake --build "$build" -j "$(nproc)" >&2
(cd "$build" && rm -f lumivar_*.deb && cpack -G DEB >&2)
ls "$build"/lumivar_*_amd64.deb
