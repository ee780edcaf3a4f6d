#!/usr/bin/env bash
# The real program under a window manager: whether the file list window is
# open when the program ends, by Esc or by the window manager's close, is
# stored in pxw.ini beside the program ("Show File List=", line 8), and the
# next start opens the list again.
# Usage: file_list_at_exit.sh PATH-TO-PIXWELL
export PIXWELL_E2E_WM=${PIXWELL_E2E_WM:-openbox}
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
settings=$e2e_tmp/pxw.ini
list_title='^File List\.'

start_x

# run SHOWN-AT-START F5? HOW STORED: starts the program, which must show
# the file list or not as SHOWN-AT-START (yes/no) says; presses F5 if
# asked; ends it by HOW (esc or wm); line 8 must then read STORED.
run() {
  local shown=$1 toggle=$2 how=$3 stored=$4 app main line
  "$pixwell" >>"$e2e_tmp/pixwell.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
  main=$(wait_window '^Pixwell$' "$app")
  if [[ $shown == yes ]]; then
    wait_window "$list_title" "$app" >/dev/null
  fi
  if [[ $toggle == F5 ]]; then
    focus "$main"
    xdotool key F5
    if [[ $shown == yes ]]; then
      wait_window_gone "$list_title"
    else
      wait_window "$list_title" "$app" >/dev/null
    fi
  fi
  case $how in
    esc) focus "$main"; xdotool key Escape ;;
    wm) wmctrl -i -c "$main" ;;
  esac
  wait_exit "$app"
  (( e2e_status == 0 )) || fail "the program ended with status $e2e_status ($how)"
  line=$(sed -n 8p "$settings" | tr -d '\r')
  [[ $line == "Show File List=$stored" ]] ||
    fail "after leaving by $how with the list $( [[ $shown$toggle == yesF5 || $shown$toggle == no- ]] && echo closed || echo open), line 8 reads '$line'"
}

run no F5 esc 1   # opened by F5, left by Esc
run yes - wm 1    # open from the start, closed by the window manager
run yes F5 wm 0   # closed by F5
run no - esc 0
echo "e2e file_list_at_exit: ok"
