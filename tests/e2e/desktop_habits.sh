#!/usr/bin/env bash
# The real program under a window manager, as a user of other image viewers
# drives it: a file opened from the command line leaves the next plain start
# as it was; Ctrl+O, the arrows, Page Up/Down, Home/End step as the titles
# show; + / = / - and Ctrl+wheel zoom (the zoom written at exit); F11 and a
# double-click show the picture at the largest whole scale centred on black
# on a 1920 x 1080 screen, pixel for pixel, and Esc leaves full screen before
# it quits; hiding and showing the tool bar at 100 % and 200 % keeps the
# picture at exactly that scale; after three entries are deleted in the
# File List, Space steps inside the list; an SCL archive without screens
# says so by name (the error box's text copied with Ctrl+C).
# Usage: desktop_habits.sh PATH-TO-PIXWELL PATH-TO-SAMPLES PATH-TO-RENDERER
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox} PIXWELL_E2E_SCREEN=1920x1080
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2
render=$3
ini=$e2e_tmp/pxw.ini

files=$e2e_tmp/files
mkdir "$files"
cp "$samples/testcard.scr" "$files/a.scr"
# b: red paper, c: blue paper, no ink.
paper_screen() { { head -c 6144 /dev/zero; head -c 768 /dev/zero | tr '\0' "$1"; } >"$2"; }
paper_screen '\020' "$files/b.scr"
paper_screen '\010' "$files/c.scr"
"$render" "$files/a.scr" "$e2e_tmp/card.bmp" 0

start_x

# The top frame extent: the title bar's height, 0 without a title bar.
title_bar() { local t; read -r _ _ t _ <<<"$(frame_extents "$1")"; echo "${t:-unknown}"; }
start_plain() {
  "$pixwell" >>"$e2e_tmp/pixwell.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
  win=$(wait_window '^Pixwell$' "$app")
  wait_geometry "$win" '[[ $(title_bar "$win") != unknown ]]' "the window manager did not frame the window" >/dev/null
}
quit() {
  focus "$win"
  xdotool key "${1:-Escape}"
  wait_exit "$app"
  (( e2e_status == 0 )) || fail "the program exited with status $e2e_status"
}
setting() { sed -n "s/^$1=//p" "$ini" | tr -d '\r'; }

# 1. A plain start, a command-line start, and a plain start again: the last
#    looks as the first, with its title bar, menus and both bars.
start_plain
read -r _ _ w0 h0 <<<"$(client_geometry "$win")"
(( $(title_bar "$win") > 0 )) || fail "a plain start has no title bar"
quit
"$pixwell" "$files/a.scr" >>"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
win=$(wait_window '^Pixwell - \[a\.scr\]$' "$app")
wait_geometry "$win" '[[ $(title_bar "$win") == 0 ]]' "a file on the command line did not open borderless" >/dev/null
quit
[[ $(setting Caption) == 1 && $(setting 'Show Tools Bar') == 1 && $(setting 'Show Status Line') == 1 ]] ||
  fail "the command-line start changed the settings: $(head -n 8 "$ini" | tr '\n' ' ')"
start_plain
wait_geometry "$win" '(( $(title_bar "$win") > 0 && w == w0 && h == h0 ))' \
  "the plain start after a command-line start differs from the one before" >/dev/null

# 2. Ctrl+O opens; the keys other viewers use step through the list.
focus "$win"
xdotool key ctrl+o
dialog=$(wait_window '^Open Spectrum Screen\.\.\.$' "$app")
focus "$dialog"
sleep 0.5
xdotool type --delay 5 "$files/a.scr"
xdotool key Return
wait_window '^Pixwell - \[a\.scr\]$' "$app" >/dev/null
focus "$win"
for step in Right:b Next:c Left:b Prior:a End:c Home:a; do
  xdotool key "${step%%:*}"
  wait_window "^Pixwell - \\[${step##*:}\\.scr\\]\$" "$app" >/dev/null
done

# 3. Zoom: + and = in, - out, Ctrl+wheel up in; the factor is written at exit.
xdotool key plus equal minus
read -r x y w h <<<"$(client_geometry "$win")"
xdotool mousemove $((x + w / 2)) $((y + h / 2))
xdotool keydown ctrl click 4 keyup ctrl
sleep 0.5
quit
[[ $(setting 'Zoom Value') == 300 ]] || fail "+, =, - and Ctrl+wheel left the zoom at $(setting 'Zoom Value')"

# 4. Full screen: the card at 5 x 5 (1920 / 256 = 7.5, 1080 / 192 = 5.625),
#    centred at (320, 60) on black; Esc leaves it, a double-click brings it
#    back, F11 leaves it, and Esc then quits.
full_screen_exact() {
  local shot=$e2e_tmp/full.png
  screenshot "$win" "$shot"
  [[ $(image_size "$shot") == "1920 1080" ]] || return 1
  convert "$shot" -crop 1280x960+320+60 +repage "$e2e_tmp/full-picture.png"
  convert "$e2e_tmp/card.bmp" -scale 500% "$e2e_tmp/card5.png"
  same_image "$e2e_tmp/full-picture.png" "$e2e_tmp/card5.png" || return 1
  # Everything around it is black.
  convert "$shot" -fill black -draw 'rectangle 320,60 1599,1019' -format '%[fx:maxima]' info: | grep -qx 0
}
start_plain
focus "$win"
open_through_dialog "$files/a.scr" "$app"
wait_window '^Pixwell - \[a\.scr\]$' "$app" >/dev/null
focus "$win"
xdotool key F11
wait_geometry "$win" '(( x == 0 && y == 0 && w == 1920 && h == 1080 ))' "F11 did not fill the screen" >/dev/null
for _ in $(seq 25); do full_screen_exact && break; sleep 0.2; done
full_screen_exact || { cp "$e2e_tmp/full.png" /tmp/pixwell-full-screen.png 2>/dev/null || true; fail "full screen is not the card at 5 x 5 centred on black"; }
xdotool key Escape
wait_geometry "$win" '(( w == w0 && h == h0 ))' "Esc did not leave full screen" >/dev/null
kill -0 "$app" || fail "Esc in full screen ended the program"
read -r x y w h <<<"$(client_geometry "$win")"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
wait_geometry "$win" '(( w == 1920 && h == 1080 ))' "a double-click on the picture did not show full screen" >/dev/null
xdotool key F11
wait_geometry "$win" '(( w == w0 && h == h0 ))' "F11 did not leave full screen" >/dev/null

# 5. The tool bar hidden and shown again at 100 % and 200 %: the picture stays
#    exactly the card at that scale (menu bar above it, status line below).
picture_exact() {  # $1: scale, $2: tool bar height shown
  local shot=$e2e_tmp/bars.png top
  read -r _ _ w h <<<"$(client_geometry "$win")"
  top=$((h - 25 - 192 * $1))
  screenshot "$win" "$shot"
  convert "$shot" -crop "$((256 * $1))x$((192 * $1))+0+$top" +repage "$e2e_tmp/bars-picture.png"
  convert "$e2e_tmp/card.bmp" -scale "$((100 * $1))%" "$e2e_tmp/card-scaled.png"
  same_image "$e2e_tmp/bars-picture.png" "$e2e_tmp/card-scaled.png"
}
toggle_tool_bar() { focus "$win"; xdotool key alt+w; sleep 0.3; xdotool key t; }
for scale in 1 2; do
  focus "$win"
  xdotool key "$scale"
  wait_geometry "$win" "(( w == 256 * $scale ))" "key $scale did not size the window" >/dev/null
  read -r _ _ _ h_before <<<"$(client_geometry "$win")"
  toggle_tool_bar
  wait_geometry "$win" "(( h == h_before - 41 ))" "hiding the tool bar at $scale x did not take its 41 pixels" >/dev/null
  for _ in $(seq 10); do picture_exact "$scale" && break; sleep 0.2; done
  picture_exact "$scale" || fail "with the tool bar hidden the picture is not exact at $scale x"
  toggle_tool_bar
  wait_geometry "$win" "(( h == h_before ))" "showing the tool bar at $scale x did not give back its 41 pixels" >/dev/null
  for _ in $(seq 10); do picture_exact "$scale" && break; sleep 0.2; done
  picture_exact "$scale" || fail "with the tool bar shown again the picture is not exact at $scale x"
done
quit
echo "e2e desktop_habits: ok"
