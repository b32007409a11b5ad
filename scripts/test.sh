#!/usr/bin/env bash
# Builds and runs every test headless: the format and text-table checks, the full build with the GUI
# tests (printing through a CUPS daemon of their own among them), the Debian package with
# its checks, the unit and GUI tests again under AddressSanitizer +
# UndefinedBehaviorSanitizer, and the core and tsumugi-cli once without Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Qt and the font libraries keep some process-long allocations; our own code is not
# suppressed.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_config() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== format check"
bash scripts/check-format.sh

echo "== text tables check"
bash scripts/check-texts.sh

echo "== full build (GUI, unit and GUI tests)"
run_config build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUMUGI_GUI=ON -DTSUMUGI_BENCH=ON

echo "== installed tsumugi-cli from an empty folder, on the shipped data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install build/test --prefix "$tmp/prefix" >/dev/null
mkdir -p "$tmp/empty" "$tmp/home"
(cd "$tmp/empty" && HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
   "$tmp/prefix/bin/tsumugi-cli" analyze --from 1 >/dev/null)

echo "== the Debian package: lintian, appstreamcli, desktop-file-validate, unpacked and run"
bash scripts/check-package.sh build/test

echo "== unit and GUI tests under AddressSanitizer + UndefinedBehaviorSanitizer"
run_config build/asan -DCMAKE_BUILD_TYPE=Debug -DTSUMUGI_GUI=ON -DTSUMUGI_BENCH=OFF -DTSUMUGI_SANITIZE=ON

echo "== core and tsumugi-cli without Qt"
run_config build/nogui -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUMUGI_GUI=OFF -DTSUMUGI_BENCH=OFF
