#!/usr/bin/env bash
# The real program under Xvfb: F1 opens the Help window, whose black panel
# scrolls the help text in colour; Z stops and resumes it, Esc closes it.
# Usage: help.sh PATH-TO-PIXWELL
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")

start_x
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")

main=$(wait_window '^Pixwell$')
focus "$main"
sleep 0.5
xdotool key F1
help=$(wait_window '^Help$')
focus "$help"
sleep 3

# The text area: the panel at (5, 8), 393 x 233, less its 1-pixel bevel and
# the 3-pixel margin.
text_area() {
  screenshot "$help" "$e2e_tmp/help.png"
  read -r w h < <(image_size "$e2e_tmp/help.png")
  (( w == 403 && h == 275 )) || fail "the Help window is $w x $h, not 403 x 275"
  convert "$e2e_tmp/help.png" -crop 385x225+9+12 +repage "$2"
}
# The fraction of pixels of image $1 that are not black.
lit() { convert "$1" -fill white +opaque black -colorspace Gray -format '%[fx:mean]' info:; }
# The fraction of pixels of image $1 in a strong colour (saturated and not dark).
coloured() {
  convert "$1" -colorspace HSL -fx 'g > 0.5 && b > 0.2 ? 1 : 0' -colorspace Gray -format '%[fx:mean]' info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

text_area "$help" "$e2e_tmp/area.png"
at_least 0.5 "$(lit "$e2e_tmp/area.png")" || fail "the text area is not mostly black"
at_least "$(coloured "$e2e_tmp/area.png")" 0.002 || fail "no coloured text in the text area"
[[ $(pixel "$e2e_tmp/help.png" 200 5) != "0,0,0" ]] || fail "the window around the panel is black"

# Z stops the text where it is; a second Z lets it move on.
xdotool key z
sleep 0.3
text_area "$help" "$e2e_tmp/stopped1.png"
sleep 0.6
text_area "$help" "$e2e_tmp/stopped2.png"
same_image "$e2e_tmp/stopped1.png" "$e2e_tmp/stopped2.png" ||
  fail "the text moved after Z"
xdotool key z
sleep 0.6
text_area "$help" "$e2e_tmp/moving.png"
! same_image "$e2e_tmp/stopped2.png" "$e2e_tmp/moving.png" ||
  fail "the text did not move after the second Z"

xdotool key Escape
for _ in $(seq 50); do
  [[ -z $(xdotool search --onlyvisible --name '^Help$' 2>/dev/null || true) ]] && break
  sleep 0.1
done
[[ -z $(xdotool search --onlyvisible --name '^Help$' 2>/dev/null || true) ]] || fail "Esc did not close the Help window"
kill -0 "$app" 2>/dev/null || fail "the program ended with the Help window"
echo "e2e help: ok"
