#!/usr/bin/env bash
# Hears the program as a screen-reader user does: starts Orca on a private display and
# accessibility bus, drives the program by keys (scripts/orca_tour.py) and writes Orca's
# debug log; the lines Orca spoke are its "SPEECH OUTPUT:" lines, printed at the end.
# A manual tool, not run by the tests. Needs Xvfb, dbus-run-session, at-spi2-core, orca
# and python3-pyatspi; no speech synthesizer is needed (Orca logs what it would say).
#
#   bash scripts/orca-tour.sh [PROGRAM] [LOG]
#
# PROGRAM defaults to build/gui/src/app/tsumugi, LOG to /tmp/orca-tour.log. The program
# runs in a fresh start folder with the shipped data files and its own data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
program=$(realpath "${1:-build/gui/src/app/tsumugi}")
log=$(realpath -m "${2:-/tmp/orca-tour.log}")
display=${TOUR_DISPLAY:-:77}

work=$(mktemp -d)
mkdir -p "$work/start" "$work/data" "$work/orca"
for f in Zazo6PA.dat Zazo6PYA.dat Loto6Results.csv popularity-model.txt Zazo6DB.dat; do
  if [ -f "data/$f" ]; then cp "data/$f" "$work/start/"; fi
done

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

rm -f "$log"
# One session bus for the accessibility bus, Orca, the program and the driver.
DISPLAY=$display dbus-run-session -- bash -c '
  set -u
  work=$1 log=$2 program=$3 driver=$4
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  sleep 1
  orca -u "$work/orca" --debug-file="$log" >"$work/orca.out" 2>&1 &
  orca=$!
  sleep 4
  (cd "$work/start" && XDG_DATA_HOME="$work/data" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
     QT_ACCESSIBILITY=1 exec "$program") >"$work/program.out" 2>&1 &
  app=$!
  sleep 4
  /usr/bin/python3 "$driver" >"$work/tour.txt" || echo "the driver failed" >&2
  kill "$app" "$orca" 2>/dev/null
  sleep 1
  kill "$bus" 2>/dev/null
  true
' tour "$work" "$log" "$program" "$root/scripts/orca_tour.py"

# What was done and what Orca said, in the order of time.
{
  cat "$work/tour.txt"
  grep -a "SPEECH OUTPUT" "$log" | sed -e "s/{'established'.*//; s/ {'established'.*//"
} | sort
if [ -s "$work/program.out" ]; then
  echo "--- the program's output:"
  grep -v keyEventError "$work/program.out" || true
fi
