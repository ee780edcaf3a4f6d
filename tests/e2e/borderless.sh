#!/usr/bin/env bash
# The real program under a window manager: four switches of the borderless
# mode (key 4) leave the window where it was; after each the title bar is
# gone or back.
# Usage: borderless.sh PATH-TO-PIXWELL
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox}
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")

start_x
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
win=$(wait_window '^Pixwell$' "$app")

# The top frame extent: the title bar's height, 0 without a title bar.
title_bar() { local t; read -r _ _ t _ <<<"$(frame_extents "$win")"; echo "${t:-unknown}"; }
geometry=$(wait_geometry "$win" '[[ $(title_bar) != unknown ]]' "the window manager did not frame the window")
read -r x0 y0 _ _ <<<"$geometry"
(( $(title_bar) > 0 )) || fail "the window starts without a title bar"

focus "$win"
for i in 1 2 3 4; do
  xdotool key 4
  if (( i % 2 )); then framed='(( $(title_bar) == 0 ))'; else framed='(( $(title_bar) > 0 ))'; fi
  wait_geometry "$win" "$framed && (( x == x0 && y == y0 ))" \
    "switch $i of the borderless mode moved the window from $x0,$y0" >/dev/null
done
echo "e2e borderless: ok"
