#!/usr/bin/env bash
# The real program under Xvfb: the sample disk image opened with F3, each of
# its screens shown in turn at 100 % and sampled down to half size as the
# reference; then F7 opens the contact sheet, whose three thumbnails must
# equal those references pixel for pixel. The sheet saved through the real
# save dialog is byte for byte what pixwell-convert --sheet writes for the
# same disk.
# Usage: contact_sheet.sh PATH-TO-PIXWELL PATH-TO-SAMPLES
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
converter="$(dirname "$1")/pixwell-convert"
samples=$2

start_x
cp "$samples/screens.trd" "$e2e_tmp/screens.trd"
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
e2e_pids+=($!)

win=$(wait_window '^Pixwell$')
focus "$win"
open_through_dialog "$e2e_tmp/screens.trd"

# Each screen at 100 %: the picture is the 256 x 192 above the 25-pixel
# status line. The sheet keeps pixel (2x, 2y) as its (x, y), and so does
# ImageMagick's -sample at half size (other parities differ in thousands of
# pixels on these screens).
titles=('bands   ' 'pixels  ' 'testcard')
for i in 0 1 2; do
  win=$(wait_window "^Pixwell - \\[${titles[$i]}\\]\$")
  focus "$win"
  sleep 0.3
  screenshot "$win" "$e2e_tmp/main$i.png"
  read -r w h < <(image_size "$e2e_tmp/main$i.png")
  convert "$e2e_tmp/main$i.png" -crop "256x192+$(((w - 256) / 2))+$((h - 25 - 192))" +repage \
    -sample 128x96! "$e2e_tmp/ref$i.png"
  xdotool key space
done

# Back on the first screen: F7 opens the sheet with it highlighted.
win=$(wait_window '^Pixwell - \[bands   \]$')
focus "$win"
xdotool key F7
sheet=$(wait_window '^Contact sheet$')
sleep 1
screenshot "$sheet" "$e2e_tmp/sheet.png"
# The highlighted first cell's top left is the grid's origin.
convert "$e2e_tmp/sheet.png" txt:- >"$e2e_tmp/sheet.txt"
origin=$(grep -m 1 -i '#3070D0' "$e2e_tmp/sheet.txt" | cut -d: -f1 || true)
[[ -n $origin ]] || fail "no highlighted cell in the sheet"
ox=${origin%,*}
oy=${origin#*,}
for i in 0 1 2; do
  convert "$e2e_tmp/sheet.png" -crop "128x96+$((ox + 4 + i * 136))+$((oy + 4))" +repage "$e2e_tmp/thumb$i.png"
  diff=$(compare -metric AE "$e2e_tmp/ref$i.png" "$e2e_tmp/thumb$i.png" null: 2>&1 || true)
  [[ $diff == 0 ]] || fail "thumbnail $i differs from the screen sampled to half size ($diff pixels)"
done
colours=$(convert "$e2e_tmp/thumb0.png" -unique-colors txt:- | grep -c '#')
(( colours >= 2 )) || fail "the first thumbnail shows a single colour"

# Ctrl+S: the real save dialog, a typed path.
focus "$sheet"
xdotool key ctrl+s
dialog=$(wait_window '^Save contact sheet\.\.\.$')
focus "$dialog"
sleep 0.3
xdotool type --delay 5 "$e2e_tmp/saved.png"
xdotool key Return
for _ in $(seq 50); do [[ -s $e2e_tmp/saved.png ]] && break; sleep 0.1; done
[[ -s $e2e_tmp/saved.png ]] || fail "Save contact sheet... wrote nothing"
"$converter" --sheet 3 "$e2e_tmp/screens.trd" -o "$e2e_tmp/converted.png" >/dev/null ||
  fail "pixwell-convert --sheet failed"
cmp -s "$e2e_tmp/saved.png" "$e2e_tmp/converted.png" ||
  fail "the saved sheet differs from pixwell-convert --sheet's"

# Right and Enter show the second screen in the main window.
focus "$sheet"
xdotool key Right Return
wait_window '^Pixwell - \[pixels  \]$' >/dev/null
echo "e2e contact_sheet: ok"
