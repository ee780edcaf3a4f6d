# Helpers for end-to-end tests: a private X server, a window manager when
# PIXWELL_E2E_WM=openbox (or when a test starts one), the program's windows,
# their positions, screenshots and pixel reads.
set -euo pipefail

e2e_tmp=$(mktemp -d)
e2e_pids=()
e2e_wm_pid=
cleanup() {
  local p
  for p in "${e2e_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${e2e_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$e2e_tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The program sees a fresh home of its own: nothing a test does reaches the
# real one, and whatever Qt would store there can be checked. Qt's own file
# dialog is used whatever desktop the machine has.
export HOME=$e2e_tmp/home XDG_RUNTIME_DIR=$e2e_tmp/runtime QT_QPA_PLATFORMTHEME=
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_CURRENT_DESKTOP DESKTOP_SESSION
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"

# Starts Xvfb on a display it picks itself (so tests running side by side
# never share one) and exports DISPLAY; then the window manager that
# PIXWELL_E2E_WM names, if any. -noreset: without it the server resets when
# its last client leaves, and a client connecting meanwhile is dropped. The
# screen is 1280 x 1024 unless PIXWELL_E2E_SCREEN names another size.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${PIXWELL_E2E_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$e2e_tmp/display" >"$e2e_tmp/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  for _ in $(seq 100); do
    [[ -s $e2e_tmp/display ]] && break
    sleep 0.1
  done
  [[ -s $e2e_tmp/display ]] || fail "no X server could be started"
  export DISPLAY=":$(head -n 1 "$e2e_tmp/display")"
  for _ in $(seq 100); do
    if xdpyinfo >/dev/null 2>&1; then
      case ${PIXWELL_E2E_WM:-} in
        '') ;;
        openbox) start_wm ;;
        *) fail "unknown window manager '$PIXWELL_E2E_WM'" ;;
      esac
      return 0
    fi
    sleep 0.1
  done
  fail "the X server on $DISPLAY does not answer"
}

# True when a window manager manages $DISPLAY: the root window's
# _NET_SUPPORTING_WM_CHECK names a window whose own property names itself
# (the root's property outlives a window manager that has gone).
wm_running() {
  local w
  w=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
  [[ -n $w ]] && xprop -id "$w" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$w"
}

# Starts openbox (once) on $DISPLAY, with a home of its own, and waits (up to
# 30 s) until it manages windows.
start_wm() {
  [[ -n $e2e_wm_pid ]] && return 0
  mkdir -p "$e2e_tmp/wm-home"
  HOME=$e2e_tmp/wm-home openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  e2e_wm_pid=$!
  e2e_pids+=("$e2e_wm_pid")
  for _ in $(seq 300); do
    wm_running && return 0
    kill -0 "$e2e_wm_pid" 2>/dev/null || fail "openbox exited: $(cat "$e2e_tmp/openbox.log")"
    sleep 0.1
  done
  fail "openbox did not take over $DISPLAY"
}

# Waits (up to 30 s, for a busy machine) for a visible window whose title
# matches the regex $1; prints its id. With $2, only windows of process $2
# count (window ids of ended programs are reused).
wait_window() {
  local id
  for _ in $(seq 300); do
    if [[ -n ${2:-} ]]; then
      id=$(xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null | head -n 1 || true)
    else
      id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    fi
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window titled '$1' appeared"
}

# Waits (up to 30 s) until no visible window's title matches the regex $1.
wait_window_gone() {
  for _ in $(seq 300); do
    [[ -z $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true) ]] && return 0
    sleep 0.1
  done
  fail "the window titled '$1' did not close"
}

# Gives window $1 the keyboard focus: through the window manager when one
# runs, directly otherwise.
focus() {
  if wm_running; then
    timeout 20 xdotool windowactivate --sync "$1" || fail "window $1 could not be activated"
  else
    xdotool windowfocus --sync "$1"
  fi
}

# Opens file $1 as a user does: F3 in the focused Pixwell window, its path
# typed into the real open dialog (of process $2, when given), Return.
open_through_dialog() {
  xdotool key F3
  local dialog
  dialog=$(wait_window '^Open Spectrum Screen\.\.\.$' "${2:-}")
  focus "$dialog"
  sleep 0.5
  xdotool type --delay 5 "$1"
  xdotool key Return
}

# Waits (up to 30 s) for process $1, a child of this shell, to end; sets
# e2e_status to its exit status.
wait_exit() {
  for _ in $(seq 300); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  e2e_status=0
  wait "$1" || e2e_status=$?
}

# Prints "x y width height" of window $1's client area: its absolute
# upper-left corner and size.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Prints window $1's frame extents "left right top bottom", as the window
# manager set them; nothing before it has.
frame_extents() {
  xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' 'NF == 2 {gsub(",", ""); print $2}'
}

# Waits (up to 30 s) until window $1's client geometry reads the same twice,
# 0.3 s apart, and the command "$2" (given the geometry as $x $y $w $h)
# succeeds; prints that geometry. Fails with message $3 otherwise.
wait_geometry() {
  local prev= cur x y w h
  for _ in $(seq 100); do
    cur=$(client_geometry "$1")
    read -r x y w h <<<"$cur"
    if [[ $cur == "$prev" ]] && eval "${2:-true}"; then
      echo "$cur"
      return 0
    fi
    prev=$cur
    sleep 0.3
  done
  fail "${3:-window $1 did not settle where '${2:-}' holds} (last: $cur)"
}

# Saves a screenshot of window $1 to file $2.
screenshot() { import -window "$1" "$2"; }

# Prints the colour of pixel ($2,$3) of image $1 as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Prints "width height" of image $1.
image_size() { identify -format '%w %h\n' "$1"; }

# True when images $1 and $2 are the same pixel for pixel.
same_image() { [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) == 0 ]]; }

# Waits up to 5 s until pixel ($3,$4) of window $1 reads "$2" ("r,g,b");
# leaves the last screenshot in $e2e_tmp/wait.png.
wait_pixel() {
  for _ in $(seq 25); do
    screenshot "$1" "$e2e_tmp/wait.png"
    [[ $(pixel "$e2e_tmp/wait.png" "$3" "$4") == "$2" ]] && return 0
    sleep 0.2
  done
  return 1
}

# A copy of the program in the test's own folder, so the settings file it
# keeps beside itself belongs to this test alone.
private_copy() {
  cp "$1" "$e2e_tmp/pixwell"
  echo "$e2e_tmp/pixwell"
}
