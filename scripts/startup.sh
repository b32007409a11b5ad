#!/usr/bin/env bash
# Measures start-up with a large document, offscreen: the time from the program's start-up
# to its shown main window with every pattern of twenty numbers (38760) in the pane, and
# the memory in use then. Builds the test program in the test command's build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${TSUMUGI_STARTUP_BUILD:-build/test}
bash scripts/setup-deps.sh
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUMUGI_GUI=ON -DTSUMUGI_TESTS=ON \
      >/dev/null
cmake --build "$build" --target ui_startup -j 2
for run in 1 2 3; do
  QT_QPA_PLATFORM=offscreen "$build/tests/ui/ui_startup" 2>&1 | grep -o 'startup: .*'
done
