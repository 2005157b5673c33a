#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in its
# own folder (build-sanitize/, beside build/) and runs the test suite there, with the
# private Firebird server as scripts/test.sh runs it. Every report is kept in
# build-sanitize/reports/ and counted at the end; the goal is none.
#   scripts/sanitize.sh [ctest arguments, e.g. -R tst_admin]
# Slow (a build of its own, and the suite two to three times slower): run it before a
# release and after changes to window lifetimes, parsers or the database layer, not on
# every CI run. LUMIVAR_SANITIZE_JOBS sets the build's and the suite's parallel jobs
# (default 4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitize"
jobs=${LUMIVAR_SANITIZE_JOBS:-4}
cxx=${CXX:-c++}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
# A float that does not fit the integer it is cast to (GCC keeps it out of "undefined").
if echo 'int main(){}' | "$cxx" -x c++ -fsanitize=float-cast-overflow -o /dev/null - 2>/dev/null; then
  flags="$flags -fsanitize=float-cast-overflow"
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null

# The build runs the programs too (the manual's pictures): their reports count as well.
reports="$build/reports"
rm -rf "$reports"
mkdir -p "$reports"
# Leaks of the libraries' own caches at exit are not what this run looks for.
export ASAN_OPTIONS="detect_leaks=0:log_path=$reports/asan:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan"
status=0
# -k 0: a program the build runs that fails leaves the rest built.
cmake --build "$build" -j "$jobs" -- -k 0 || status=$?
fbdir="$build/fbserver"
port=${LUMIVAR_TEST_FB_PORT:-30517}
trap '"$root/scripts/fbserver.sh" stop "$fbdir"' EXIT
eval "$("$root/scripts/fbserver.sh" start "$fbdir" "$port")"
(cd "$build" && ctest --output-on-failure -j "$jobs" "$@") || status=$?

echo
count=$(find "$reports" -type f | wc -l)
echo "Sanitizer reports: $count file(s) in $reports"
if [ "$count" -gt 0 ]; then
  # One line per kind of report and place, most frequent first.
  grep -h "^SUMMARY:" "$reports"/* | sort | uniq -c | sort -rn
  status=1
fi
exit "$status"
