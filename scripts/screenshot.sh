#!/usr/bin/env bash
# Renders the pictures the README shows, offscreen, into docs/screenshots/: the main
# window after a 20-number generation (main.png), the analysis windows, the windows of a
# typical week, and a save dialog and the print dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${TSUMUGI_SCREENSHOT_BUILD:-build/screenshot}
bash scripts/setup-deps.sh
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSUMUGI_GUI=ON -DTSUMUGI_TESTS=ON \
      -DTSUMUGI_BENCH=OFF >/dev/null
cmake --build "$build" --target ui_screenshot ui_analysis ui_typical_week ui_print -j 2
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_screenshot"
# データ分析, 出目表 and the three charts on the sample database, beside it.
QT_QPA_PLATFORM=offscreen TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_analysis" \
  chartsFollowTheAnalysis
# The mark-sheet preview, the judged form, the database dialog and pattern prediction.
QT_QPA_PLATFORM=offscreen TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_typical_week"
# A save dialog and the print dialog in Japanese (Qt's translations from qt6-translations-l10n).
QT_QPA_PLATFORM=offscreen TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_print" \
  qtDialogsSpeakJapanese
echo "written: docs/screenshots/*.png"
