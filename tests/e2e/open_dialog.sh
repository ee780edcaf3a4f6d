#!/usr/bin/env bash
# The real program's open dialog (F3) under a window manager, browsed by
# keyboard as a user does: Shift+Tab from the name field into the file list,
# the start of a name typed to select it, Enter to open it. Screens, disk
# images and Hobeta files with upper-case names are listed and open.
# Usage: open_dialog.sh PATH-TO-PIXWELL PATH-TO-SAMPLES
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox}
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2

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
echo "e2e open_dialog: ok"
