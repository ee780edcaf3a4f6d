#!/usr/bin/env bash
# The real program where no display can be opened: without DISPLAY and
# WAYLAND_DISPLAY, with DISPLAY naming no X server, with a Wayland platform
# that cannot start (no compositor, or no plugin), it prints exactly one line
# on standard error and exits with status 1, never Qt's abort (134). --help
# and --version still work there.
# Usage: no_display.sh PATH-TO-PIXWELL PATH-TO-SAMPLES
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2
expected='pixwell: cannot open a display (DISPLAY and WAYLAND_DISPLAY are unset or unusable)'

# A display number no X server answers on: no socket, no lock file.
free_display=
for n in $(seq 90 200); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
    free_display=:$n
    break
  fi
done
[[ -n $free_display ]] || fail "no free display number"

# Runs the program on the test card with the environment settings given
# (NAME=VALUE...), then after "--" the options given; checks its exit status
# and its output.
no_display_case() {
  local name=$1 status settings=() options=()
  shift
  while (($#)) && [[ $1 != -- ]]; do settings+=("$1"); shift; done
  (($#)) && shift
  options=("$@")
  status=0
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
    "$pixwell" "${options[@]}" "$samples/testcard.scr" >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
  (( status == 1 )) || fail "$name: exit status $status, not 1: $(cat "$e2e_tmp/err")"
  [[ $(cat "$e2e_tmp/err") == "$expected" ]] || fail "$name: standard error is not the one line: $(cat "$e2e_tmp/err")"
  [[ $(wc -l <"$e2e_tmp/err") == 1 ]] || fail "$name: standard error is not one line"
  [[ ! -s $e2e_tmp/out ]] || fail "$name: wrote to standard output: $(cat "$e2e_tmp/out")"
  [[ ! -e $e2e_tmp/pxw.ini ]] || fail "$name: wrote settings"
}

no_display_case "DISPLAY and WAYLAND_DISPLAY unset"
no_display_case "DISPLAY and WAYLAND_DISPLAY empty" DISPLAY= WAYLAND_DISPLAY=
no_display_case "DISPLAY naming no X server" DISPLAY="$free_display"
no_display_case "the X11 platform named, no X server" QT_QPA_PLATFORM=xcb DISPLAY="$free_display"
no_display_case "-display naming no X server" -- -display "$free_display"
no_display_case "WAYLAND_DISPLAY naming no compositor" WAYLAND_DISPLAY=no-such-wayland-display
no_display_case "the Wayland platform, no compositor" QT_QPA_PLATFORM=wayland
no_display_case "-platform wayland, no compositor" -- -platform wayland
# A working X server does not make the Wayland platform start.
start_x
no_display_case "the Wayland platform beside a working X server" QT_QPA_PLATFORM=wayland DISPLAY="$DISPLAY"

# Help and version need no display.
for option in --help --version; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$pixwell" "$option" >"$e2e_tmp/out" 2>"$e2e_tmp/err" ||
    status=$?
  (( status == 0 )) || fail "$option without a display: exit status $status: $(cat "$e2e_tmp/err")"
  [[ -s $e2e_tmp/out && ! -s $e2e_tmp/err ]] || fail "$option without a display printed no text or an error"
done
echo "e2e no_display: ok"
