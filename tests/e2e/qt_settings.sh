#!/usr/bin/env bash
# The real program under a window manager, in a fresh home folder: after the
# open dialog and the colour chooser (with a custom colour added) have been
# used, nothing is stored under $HOME/.config (Qt would keep its dialogs'
# state in QtProject.conf there); pxw.ini is the only settings file.
# Usage: qt_settings.sh PATH-TO-PIXWELL
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox}
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")

start_x
"$pixwell" >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
main=$(wait_window '^Pixwell$' "$app")

focus "$main"
xdotool key F3
dialog=$(wait_window '^Open Spectrum Screen\.\.\.$' "$app")
focus "$dialog"
sleep 0.5
xdotool key Escape
wait_window_gone '^Open Spectrum Screen\.\.\.$'

# Tools > Colors > Tune Palette...; selecting a row opens the chooser.
focus "$main"
xdotool key alt+t
sleep 0.3
xdotool key c
sleep 0.3
xdotool key p
palette=$(wait_window '^Tune Palette\.\.\.$' "$app")
focus "$palette"
xdotool key Down
chooser=$(wait_window '^Select Color$' "$app")
focus "$chooser"
sleep 0.5
xdotool key alt+a   # Add to Custom Colors
sleep 0.3
xdotool key Escape
wait_window_gone '^Select Color$'
focus "$palette"
xdotool key Escape
wait_window_gone '^Tune Palette\.\.\.$'

focus "$main"
xdotool key Escape
wait_exit "$app"
(( e2e_status == 0 )) || fail "the program ended with status $e2e_status"
[[ -f $e2e_tmp/pxw.ini ]] || fail "no pxw.ini was written"
stored=$(cd "$HOME" && find .config -type f 2>/dev/null || true)
[[ -z $stored ]] || fail "files stored under \$HOME: $stored"
echo "e2e qt_settings: ok"
