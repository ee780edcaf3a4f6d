#!/usr/bin/env bash
# The real program under Xvfb: it opens with a black picture, I inverts it to
# bright white, Esc ends the program cleanly.
# Usage: startup.sh PATH-TO-PIXWELL
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")

start_x
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")

win=$(wait_window '^Pixwell$')
focus "$win"
sleep 0.5

# The picture sits above the 25-pixel status line; read it from the bottom
# of the window so the menu bar's height does not matter, above the line of
# text across its middle that says how to begin.
centre_of_picture() {
  local w h
  read -r w h < <(image_size "$1")
  (( w == 256 )) || fail "window is $w pixels wide, not 256"
  echo "128 $((h - 25 - 160))"
}

screenshot "$win" "$e2e_tmp/start.png"
read -r x y < <(centre_of_picture "$e2e_tmp/start.png")
[[ $(pixel "$e2e_tmp/start.png" "$x" "$y") == "0,0,0" ]] || fail "picture is not black at start"
[[ $(pixel "$e2e_tmp/start.png" 5 "$y") == "0,0,0" ]] || fail "picture is not black at its left edge"

xdotool key i
wait_pixel "$win" 255,255,255 "$x" "$y" || fail "I did not turn the picture bright white"

xdotool key Escape
wait_exit "$app"
(( e2e_status == 0 )) || fail "the program exited with status $e2e_status"
echo "e2e startup: ok"
