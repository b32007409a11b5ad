#!/usr/bin/env bash
# Runs one libFuzzer target for a number of seconds: scripts/fuzz.sh fuzz_document 300
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:-60}
bash scripts/setup-deps.sh
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUMUGI_GUI=OFF \
      -DTSUMUGI_TESTS=OFF -DTSUMUGI_BENCH=OFF -DTSUMUGI_FUZZ=ON >/dev/null
cmake --build build/fuzz --target "$target"
corpus=build/fuzz/corpus/$target
mkdir -p "$corpus"
[ -d "fuzz/seeds/$target" ] && cp -n fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
# A target over a text format may bring the words of that format.
dict=()
[ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
build/fuzz/fuzz/"$target" -max_total_time="$seconds" -rss_limit_mb=2048 "${dict[@]}" "$corpus"
