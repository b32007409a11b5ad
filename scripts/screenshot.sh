#!/usr/bin/env bash
# Renders the pictures the README shows, offscreen, into docs/screenshots/: the main
# window after a 20-number generation (main.png), the analysis windows, the windows of a
# typical week, a save dialog and the print dialog, and the form in an 18 px font.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${TSUMUGI_SCREENSHOT_BUILD:-build/screenshot}
bash scripts/setup-deps.sh
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSUMUGI_GUI=ON -DTSUMUGI_TESTS=ON \
      -DTSUMUGI_BENCH=OFF >/dev/null
cmake --build "$build" --target ui_screenshot ui_analysis ui_typical_week ui_print ui_fonts -j 2
mkdir -p docs/screenshots
# A screen of a usual desktop (the offscreen default is 800x800, too small for データ分析).
screens="$(cd "$build" && pwd)/tests/ui"
export QT_QPA_PLATFORM="offscreen:configfile=$screens/screen-1920x1080.json"
TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_screenshot"
# データ分析, 出目表 and the three charts on the sample database, beside it.
TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_analysis" \
  chartsFollowTheAnalysis
# The mark-sheet preview, the judged form, the database dialog and pattern prediction.
TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_typical_week"
# A save dialog and the print dialog in Japanese (Qt's translations from qt6-translations-l10n).
TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_print" \
  qtDialogsSpeakJapanese
# The form with the font half as large again (18 px), on a 1600x1000 screen.
QT_QPA_PLATFORM="offscreen:configfile=$screens/screen-1600x1000.json" \
  TSUMUGI_SCREENSHOT="$root/docs/screenshots/main.png" "$build/tests/ui/ui_fonts" largeFontFitsEveryText
echo "written: docs/screenshots/*.png"
