#!/usr/bin/env bash
# The real program under Xvfb: F3 opens the sample disk image by typing its
# path into the open dialog; the file list counts its screens and the first
# one shows; Space shows the next; 2 doubles the window; at 300 % every
# Spectrum pixel is a sharp 3 x 3 block.
# Usage: open_disk.sh PATH-TO-PIXWELL PATH-TO-SAMPLES
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2

start_x
cp "$samples/screens.trd" "$e2e_tmp/screens.trd"
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
e2e_pids+=($!)

win=$(wait_window '^Pixwell$')
focus "$win"
open_through_dialog "$e2e_tmp/screens.trd"

# The first screen in the list's order is the bands screen.
win=$(wait_window '^Pixwell - \[bands   \]$')
focus "$win"
xdotool key F5
wait_window '^File List\.  Files: 3$' >/dev/null
focus "$win"

xdotool key space
win=$(wait_window '^Pixwell - \[pixels  \]$')
focus "$win"

xdotool key 2
for _ in $(seq 50); do
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
  (( w == 512 )) && break
  sleep 0.1
done
(( w == 512 )) || fail "2 did not double the window (width $w)"

# 300 %: the 768 x 576 picture lies centred at (-128, -96) in the 512 x 384
# panel, above the 25-pixel status line. Picture columns start a block at
# panel x = 1 (128 + 1 is a multiple of 3) and rows at panel y = 0.
xdotool key period
sleep 0.5
screenshot "$win" "$e2e_tmp/zoom.png"
read -r w h < <(image_size "$e2e_tmp/zoom.png")
panel_top=$((h - 25 - 384))
convert "$e2e_tmp/zoom.png" -crop "510x384+1+$panel_top" +repage "$e2e_tmp/panel.png"
convert "$e2e_tmp/panel.png" -sample 170x128! -sample 510x384! "$e2e_tmp/blocks.png"
diff=$(compare -metric AE "$e2e_tmp/panel.png" "$e2e_tmp/blocks.png" null: 2>&1 || true)
[[ $diff == 0 ]] || fail "the picture at 300 % is not made of sharp 3 x 3 blocks ($diff pixels differ)"
colours=$(convert "$e2e_tmp/panel.png" -unique-colors txt:- | grep -c '#')
(( colours >= 2 )) || fail "the picture at 300 % shows a single colour"
echo "e2e open_disk: ok"
