#!/usr/bin/env bash
# The Debian package as a user gets it, from a configured and built folder (default build/test):
# made with CPack, checked by lintian, appstreamcli and desktop-file-validate, unpacked into a
# scratch root, and there its tsumugi-cli run from an empty folder, its manual page read by
# man and its bash completion asked for a command's options.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rm -f "$build"/tsumugi_*.deb
(cd "$build" && cpack -G DEB >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$build"/tsumugi_*.deb)
echo "package: $deb"

echo "-- lintian"
lintian --fail-on error,warning --display-level ">=info" "$deb"
echo "lintian: no error, no warning"

root=$tmp/root
dpkg-deb -x "$deb" "$root"

echo "-- appstreamcli"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
echo "-- desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/tsumugi.desktop"
echo "desktop-file-validate: clean"

echo "-- the unpacked tsumugi-cli from an empty folder"
mkdir -p "$tmp/empty" "$tmp/home"
(cd "$tmp/empty" && HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
   "$root/usr/bin/tsumugi-cli" analyze --from 2090 >"$tmp/analyze.txt")
[ -s "$tmp/analyze.txt" ] || { echo "analyze printed nothing"; exit 1; }
[ -z "$(ls -A "$tmp/empty")" ] || { echo "tsumugi-cli wrote into the start folder"; exit 1; }

echo "-- man tsumugi-cli"
for page in tsumugi-cli tsumugi; do
  LANG=C.UTF-8 MANPATH="$root/usr/share/man" MANWIDTH=100 man "$page" >"$tmp/$page.man" 2>"$tmp/man.err" ||
    { cat "$tmp/man.err"; exit 1; }
done
grep -q "tsumugi-cli predict backtest --from N --last K" "$tmp/tsumugi-cli.man" ||
  { echo "the manual page lacks the usage lines"; cat "$tmp/tsumugi-cli.man"; exit 1; }

echo "-- bash completion"
completion=$root/usr/share/bash-completion/completions/tsumugi-cli
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tsumugi_cli
           printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sort | tr '\n' ' '
}
check_completion() {
  local expected=$1; shift
  local got; got=$(complete_words "$@")
  [ "$got" = "$expected" ] || { echo "completion of '$*': '$got', expected '$expected'"; exit 1; }
}
check_completion "predict " tsumugi-cli pre
check_completion "backtest " tsumugi-cli predict ba
check_completion "--last " tsumugi-cli predict backtest --la
check_completion "--result " tsumugi-cli show doc.tsg --re
check_completion "--templates --text " tsumugi-cli analyze --te
echo "package checks: done"
