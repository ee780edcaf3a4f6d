#!/usr/bin/env bash
# The real program started on a sample screen under Xvfb: the title names the
# file and the screenshot shows the screen's colours.
# Usage: open_file.sh PATH-TO-PIXWELL PATH-TO-SAMPLES
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2

start_x
cp "$samples/testcard.scr" "$e2e_tmp/testcard.scr"
"$pixwell" "$e2e_tmp/testcard.scr" >"$e2e_tmp/pixwell.log" 2>&1 &
e2e_pids+=($!)

win=$(wait_window '^Pixwell - \[testcard\.scr\]$')
# Normal colours at level 200 and bright ones at 255, from the test card's bars.
all_shown() {
  local colours c
  screenshot "$win" "$e2e_tmp/shot.png"
  colours=$(convert "$e2e_tmp/shot.png" -unique-colors txt:-)
  for c in C80000 00C800 0000C8 C8C800 FFFF00 00FFFF FFFFFF; do
    grep -q "#$c" <<<"$colours" || { missing=$c; return 1; }
  done
}
for _ in $(seq 25); do
  all_shown && break
  sleep 0.2
done
all_shown || fail "colour #$missing is not on screen"
echo "e2e open_file: ok"
