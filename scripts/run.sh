#!/usr/bin/env bash
# Builds the program and starts it in a start folder that holds the shipped data files.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup-deps.sh

cmake -S "$root" -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSUMUGI_GUI=ON \
      -DTSUMUGI_TESTS=OFF -DTSUMUGI_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

start=$root/build/start
mkdir -p "$start"
# The templates, the results table and the popularity model are ours and always refreshed; the draw database is the user's once it
# exists, so it is only seeded.
for f in Zazo6PA.dat Zazo6PYA.dat Loto6Results.csv popularity-model.txt; do
  if [ -f "data/$f" ]; then cp "data/$f" "$start/$f"; fi
done
if [ -f data/Zazo6DB.dat ] && [ ! -f "$start/Zazo6DB.dat" ]; then cp data/Zazo6DB.dat "$start/"; fi
cd "$start"
if [ -x "$root/build/release/src/app/tsumugi" ]; then
  exec "$root/build/release/src/app/tsumugi" "$@"
else
  exec "$root/build/release/src/cli/tsumugi-cli" --help
fi
