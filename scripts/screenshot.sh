#!/usr/bin/env bash
# Renders the main window after a 20-number generation, offscreen, to
# docs/screenshots/main.png (the picture the README shows).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${TSUMUGI_SCREENSHOT_BUILD:-build/screenshot}
bash scripts/setup-deps.sh
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSUMUGI_GUI=ON -DTSUMUGI_TESTS=ON \
      -DTSUMUGI_BENCH=OFF >/dev/null
cmake --build "$build" --target ui_screenshot ui_analysis -j 2
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_screenshot"
# データ分析, 出目表 and the three charts on the sample database, beside it.
QT_QPA_PLATFORM=offscreen TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_analysis" \
  chartsFollowTheAnalysis
echo "written: docs/screenshots/main.png"
