#!/usr/bin/env bash
# Fuzzes each target of tests/fuzz with libFuzzer (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) for a bounded time, in its own folder build-fuzz/. The
# saved inputs of tests/fuzz/corpus/<target>/ are the seeds; what the run adds stays in
# build-fuzz/corpus/<target>/, and every crash, report or failed check is written to
# build-fuzz/findings/<target>/ (copy a finding into tests/fuzz/corpus/<target>/ with
# its fix, so that the replay keeps it found).
#   scripts/fuzz.sh [TARGET...]      every target when none is named
# LUMIVAR_FUZZ_SECONDS: the time per target (default 60); LUMIVAR_FUZZ_JOBS: build jobs
# (default 4). Needs clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${LUMIVAR_FUZZ_SECONDS:-60}
jobs=${LUMIVAR_FUZZ_JOBS:-4}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The targets tests/fuzz/CMakeLists.txt declares, in its order.
  mapfile -t targets < <(sed -n 's/^lumivar_fuzz_target(\([a-z0-9_]*\).*/\1/p' \
    "$root/tests/fuzz/CMakeLists.txt")
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The project's own code is instrumented for coverage; the harnesses link libFuzzer.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLUMIVAR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
summary=()
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$t.log"
  echo "== $t: $seconds s"
  # -fork keeps going after a finding, so that one run reports them all.
  (cd "$build/tests/fuzz" && "./fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$findings/" "$corpus" "$root/tests/fuzz/corpus/$t") >"$log" 2>&1 || true
  runs=$(grep -o 'exec/s: [0-9]*\|#[0-9]*' "$log" | grep '^#' | tail -n 1 | tr -d '#')
  found=$(find "$findings" -type f | wc -l)
  summary+=("$t: ${runs:-0} executions, $found finding(s), corpus $(find "$corpus" -type f | wc -l) inputs")
  [ "$found" -eq 0 ] || status=1
done
echo
printf '%s\n' "${summary[@]}"
exit "$status"
