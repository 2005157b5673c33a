#!/usr/bin/env bash
# Prints every figure of the large-base table in one run: the customer search at 100,000
# and 1,000,000 customers, the rankings and the sales of a year at 100,000 and 1,000,000
# customers (10 purchases each), each beside isql-fb on the same file, and the large grids
# with the accessibility bus off and on at 100,000 customers; then the counter's actions
# over a link of 0, 20, 50 and 150 ms round trip beside isql-fb (its own small base).
# Usage: bench/table.sh [BUILD]   (default build/; bases are kept in $LUMIVAR_BENCH_CACHE,
# default ~/.cache/lumivar-bench: generating the largest takes about half an hour once)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build}/bench
export LUMIVAR_BENCH_CACHE=${LUMIVAR_BENCH_CACHE:-$HOME/.cache/lumivar-bench}
run() {
  echo
  echo "== $*"
  "$@" 2>&1 | grep -v '^QStandardPaths'
}
run "$bench/bench_customers" 100000
run "$bench/bench_customers" 1000000
run env LUMIVAR_BENCH_ONLY=ranking "$bench/bench_mgmtreports" 100000 1000000
run env "LUMIVAR_BENCH_ONLY=sales of 2025" "$bench/bench_mgmtreports" 100000 1000000
run env "LUMIVAR_BENCH_ONLY=whole base" "$bench/bench_mgmtreports" 1000000 10000000
run env "LUMIVAR_BENCH_ONLY=sales of 2025" "$bench/bench_mgmtreports" 1000000 10000000
run "$bench/bench_grids" --a11y 100000 1000000
run "$bench/bench_roundtrips"
