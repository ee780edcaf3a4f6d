#!/usr/bin/env bash
# The real program under a window manager: start-up centres the window by
# its outer frame; Maximized (3) takes the zoom from the maximized picture,
# so Zoom in (.) shows the picture one step larger, beyond the panel and
# centred in it; 100 % (1) puts the window back where it was.
# Usage: window_geometry.sh PATH-TO-PIXWELL
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox}
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")

# A screen of vertical stripes, one per attribute column: column k has paper
# colour k mod 8, bright in columns 8-15 and 24-31, and no ink.
row=
for ((col = 0; col < 32; ++col)); do
  row+=$(printf '\\%03o' $(((col / 8 % 2) << 6 | (col % 8) << 3)))
done
{ head -c 6144 /dev/zero; for ((r = 0; r < 24; ++r)); do printf "$row"; done; } >"$e2e_tmp/stripes.scr"
(( $(stat -c %s "$e2e_tmp/stripes.scr") == 6912 )) || fail "the stripes screen is not 6912 bytes"

start_x
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
win=$(wait_window '^Pixwell$' "$app")

# Centred: the frame (the client grown by the window manager's extents)
# lies in the middle of the 1280 x 1024 screen.
frame_centred() {
  local l r t b
  read -r l r t b <<<"$(frame_extents "$win")"
  [[ -n $b ]] && (( x - l == (1280 - (w + l + r)) / 2 && y - t == (1024 - (h + t + b)) / 2 ))
}
geometry=$(wait_geometry "$win" frame_centred "the window is not centred by its frame")
read -r x0 y0 _ _ <<<"$geometry"

focus "$win"
open_through_dialog "$e2e_tmp/stripes.scr" "$app"
wait_window '^Pixwell - \[stripes\.scr\]$' "$app" >/dev/null
focus "$win"

xdotool key 3
geometry=$(wait_geometry "$win" '(( w == 1280 ))' "3 did not maximize the window")
read -r _ _ W _ <<<"$geometry"

# After one zoom step from the maximized factor W / 256 the picture is
# Round(256 z) wide, centred with truncating halving. Down a row of the
# panel (above the 25-pixel status line), the middle of each stripe shown
# must have that stripe's colour: normal colours at level 200, bright 255.
stripes_ok() {
  local shot=$e2e_tmp/zoom.png h
  screenshot "$win" "$shot"
  read -r _ h < <(image_size "$shot")
  convert "$shot" -crop "${W}x1+0+$((h - 25 - 40))" +repage -depth 8 txt:- |
    awk -v W="$W" '
      NR > 1 { split($1, p, ","); colour[p[1] + 0] = $3 }
      END {
        z = W / 256; z = z < 1 ? z + 0.25 : (z < 8 ? z + 1 : z)
        width = sprintf("%.0f", 256 * z); left = int((W - width) / 2)
        if (width <= W) { print "picture " width " wide is not larger than the panel"; exit 1 }
        seen = 0
        for (k = 0; k < 32; ++k) {
          x = int(left + (8 * k + 4) * z)
          if (x < 0 || x >= W) continue
          c = k % 8; level = int(k / 8) % 2 ? 255 : 200
          want = sprintf("#%02X%02X%02X", int(c / 2) % 2 * level, int(c / 4) % 2 * level, c % 2 * level)
          if (colour[x] != want) { print "stripe " k " at x " x ": " colour[x] ", want " want; exit 1 }
          ++seen
        }
        if (seen < 16) { print "only " seen " stripes in view"; exit 1 }
      }'
}
xdotool key period
for _ in $(seq 50); do
  stripes_ok >"$e2e_tmp/stripes.log" && break
  sleep 0.2
done
stripes_ok >"$e2e_tmp/stripes.log" || fail "after 3 and Zoom in: $(cat "$e2e_tmp/stripes.log")"

xdotool key 1
wait_geometry "$win" '(( w == 256 && x == x0 && y == y0 ))' "1 after 3 did not restore the window at $x0,$y0" >/dev/null
echo "e2e window_geometry: ok"
