#!/usr/bin/env bash
# The real program's open dialog (F3) under a window manager, browsed by
# keyboard as a user does: Shift+Tab from the name field into the file list,
# the start of a name typed to select it, Enter to open it. Screens, disk
# images and Hobeta files with upper-case names are listed and open. Whole
# paths typed without an extension open the file of that name, or else the
# name with the screen extension.
# Usage: open_dialog.sh PATH-TO-PIXWELL PATH-TO-SAMPLES PATH-TO-RENDER_ENTRY
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox}
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2
render=$3

folder=$e2e_tmp/screens
mkdir "$folder"
cp "$samples/testcard.scr" "$folder/GAME.SCR"
cp "$samples/screens.trd" "$folder/03.TRD"
cp "$samples/testcard.\$c" "$folder/PS2TST01.\$C"
cp "$samples/testcard.\$c" "$folder/BANG.\$C!"

start_x
# Started in the folder of screens: the dialog opens there.
(cd "$folder" && exec "$pixwell") >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
main=$(wait_window '^Pixwell$' "$app")

# pick TYPED TITLE: picks the file whose name starts with TYPED and waits
# for the main window's title to read TITLE (in any letter case). The list
# fills after the dialog shows; if it has not when the name is typed, the
# dialog stays open: it is closed and opened again with more time to fill.
pick() {
  local wait dialog title
  for wait in 0.5 2 5; do
    focus "$main"
    xdotool key F3
    dialog=$(wait_window '^Open Spectrum Screen\.\.\.$' "$app")
    focus "$dialog"
    sleep "$wait"
    xdotool key shift+Tab
    xdotool type --delay 50 "$1"
    xdotool key Return
    for _ in $(seq 50); do
      title=$(xdotool getwindowname "$main")
      [[ ${title,,} == "${2,,}" ]] && return 0
      sleep 0.1
    done
    xdotool search --all --onlyvisible --pid "$app" --name '^Open Spectrum Screen\.\.\.$' >/dev/null ||
      fail "picking '$1' gave the title '$title', not '$2'"
    focus "$dialog"
    xdotool key Escape
    wait_window_gone '^Open Spectrum Screen\.\.\.$'
  done
  fail "'$1' could not be picked in the open dialog"
}

# The disk image first: its screens join the list and the one at the list's
# old length shows, the image's first screen while the list is empty.
pick 03 'Pixwell - [bands   ]'
pick GAME 'Pixwell - [GAME.SCR]'
pick PS2 'Pixwell - [PS2TST01.$C]'
pick BANG 'Pixwell - [BANG.$C!]'

# Whole paths typed without an extension: a file of that name opens as it
# is (a tape, a snapshot), showing the screen inside it pixel for pixel; a
# name no file has gets the screen extension, as before.
# bytes N...: the bytes of the decimal values N.
bytes() {
  local b
  for b; do printf "\\$(printf %03o "$b")"; done
}
# The XOR of $1 (0 when not given) and the bytes read.
xor_sum() {
  local b sum=${1:-0}
  for b in $(od -An -v -tu1); do ((sum ^= b)); done
  echo "$sum"
}
# A TAP image: a CODE header "testcard" (flag, type, name, length 6912,
# start 16384, 32768), then the test card's 6912 bytes.
header() { bytes 0 3; printf 'testcard  '; bytes 0 27 0 64 0 128; }
{
  bytes 19 0; header; bytes "$(header | xor_sum)"
  bytes 2 27 255; cat "$samples/testcard.scr"; bytes "$(xor_sum 255 <"$samples/testcard.scr")"
} >"$folder/game"
# A 48K SNA snapshot: interrupt mode 1, the stack at the top of RAM, the
# test card at the start of RAM.
{
  head -c 23 /dev/zero
  bytes 254 255 1 0
  cat "$samples/testcard.scr"
  head -c $((49152 - 6912)) /dev/zero
} >"$folder/snap"
cp "$samples/testcard.\$c" "$folder/card.\$c"
"$render" "$samples/testcard.scr" "$e2e_tmp/card0.bmp" 0
"$render" "$samples/testcard.scr" "$e2e_tmp/card1.bmp" 1

# Waits up to 10 s until the main window's picture (256 x 192 above the
# 25-pixel status line) is the test card in either flash phase.
card_shown() {
  local h phase
  for _ in $(seq 50); do
    screenshot "$main" "$e2e_tmp/shot.png"
    read -r _ h < <(image_size "$e2e_tmp/shot.png")
    convert "$e2e_tmp/shot.png" -crop "256x192+0+$((h - 25 - 192))" +repage "$e2e_tmp/picture.png"
    for phase in 0 1; do
      same_image "$e2e_tmp/picture.png" "$e2e_tmp/card$phase.bmp" && return 0
    done
    sleep 0.2
  done
  return 1
}

# type_path PATH TITLE: types PATH into the open dialog and waits for the
# main window's title to read TITLE (in any letter case).
type_path() {
  local title
  focus "$main"
  open_through_dialog "$1" "$app"
  for _ in $(seq 100); do
    title=$(xdotool getwindowname "$main")
    [[ ${title,,} == "${2,,}" ]] && return 0
    sleep 0.1
  done
  fail "typing '$1' gave the title '$title', not '$2'"
}
type_path "$folder/game" 'Pixwell - [game/1 testcard]'
card_shown || fail "the tape typed without extension does not show the test card"
type_path "$folder/snap" 'Pixwell - [snap/Screen]'
card_shown || fail "the snapshot typed without extension does not show the test card"
type_path "$folder/card" 'Pixwell - [card.$c]'
card_shown || fail "the name given the screen extension does not show the test card"
echo "e2e open_dialog: ok"
