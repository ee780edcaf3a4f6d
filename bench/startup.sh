#!/usr/bin/env bash
# Time from exec to the first shown picture, side by side in one run under
# Xvfb: pixwell on the test card, a bare Qt Widgets window with a label (the
# floor for a Qt program on this platform) and feh on the same picture as
# PNG. For pixwell also the time its window first shows (black: the picture
# comes at the first tick of its 50 ms deferred-load timer). Each is started ROUNDS times in turn (after one start each to warm the
# caches); prints the medians and the ratios.
# Usage: bench/startup.sh [BUILD-DIR] [ROUNDS]   (default build, 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rounds=${2:-15}
for tool in pixwell bench/bench_qt_label bench/startup_probe tools/render_entry; do
  [[ -x $build/$tool ]] || { echo "startup.sh: build $build/$tool first" >&2; exit 1; }
done
command -v feh >/dev/null || { echo "startup.sh: feh is missing (scripts/setup installs it)" >&2; exit 1; }

tmp=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORMTHEME=
unset XDG_CONFIG_HOME XDG_CURRENT_DESKTOP DESKTOP_SESSION
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"

# A copy of its own keeps the viewer's settings file in the bench's folder.
cp "$build/pixwell" "$tmp/pixwell"
cp samples/testcard.scr "$tmp/testcard.scr"
"$build/tools/render_entry" "$tmp/testcard.scr" "$tmp/testcard.bmp"
convert "$tmp/testcard.bmp" "$tmp/testcard.png"

probe=$build/bench/startup_probe
run() {
  case $1 in
    pixwell) "$probe" 8 "$tmp/pixwell" "$tmp/testcard.scr" ;;
    window) "$probe" 1 "$tmp/pixwell" "$tmp/testcard.scr" ;;
    qt) "$probe" 2 "$build/bench/bench_qt_label" ;;
    feh) "$probe" 8 feh --borderless "$tmp/testcard.png" ;;
  esac
}
programs=(pixwell window qt feh)
for p in "${programs[@]}"; do run "$p" >/dev/null; done
for _ in $(seq "$rounds"); do
  for p in "${programs[@]}"; do run "$p" >>"$tmp/$p.ms"; done
done

median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p=$(median "$tmp/pixwell.ms")
q=$(median "$tmp/qt.ms")
f=$(median "$tmp/feh.ms")
w=$(median "$tmp/window.ms")
echo "time to the first shown picture, median of $rounds starts under Xvfb:"
printf '  pixwell testcard.scr   %7.1f ms\n' "$p"
printf '  pixwell window mapped  %7.1f ms (before its first timer tick)\n' "$w"
printf '  bare Qt label window   %7.1f ms\n' "$q"
printf '  feh testcard.png       %7.1f ms\n' "$f"
awk -v p="$p" -v q="$q" -v f="$f" -v w="$w" 'BEGIN {
  printf "  pixwell / bare Qt window  %.2f x (target at most 1.10 x)\n", p / q
  printf "  pixwell window mapped / bare Qt window  %.2f x\n", w / q
  printf "  pixwell / feh             %.2f x\n", p / f
}'
