#!/usr/bin/env bash
# The real program on Wayland, under weston. On the headless backend (no
# display, no input) it starts on a screen file borderless: the screen is
# all there is of the window, pixel for pixel, with no title bar; SIGTERM
# ends it as Esc does, and pxw.ini keeps the place it had (Qt reports a
# made-up one there). Keys need a seat, which weston has on its X11 backend
# (inside the test's own Xvfb): Space shows the next screen, 4 brings the
# title bar and menus back and takes them away again, Esc (framed) ends the
# program and pxw.ini keeps the place saved before. Skipped (status 77) only
# when weston cannot start at all.
# Usage: wayland.sh PATH-TO-PIXWELL PATH-TO-SAMPLES PATH-TO-RENDER_ENTRY
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2
render=$3
settings=$e2e_tmp/pxw.ini

files=$e2e_tmp/files
mkdir "$files"
cp "$samples/testcard.scr" "$files/1.scr"
# Bright red ink on black in a pattern of lines.
{ head -c 6144 /dev/zero | tr '\0' '\125'; head -c 768 /dev/zero | tr '\0' '\102'; } >"$files/2.scr"
# The test card flashes: either phase is the picture.
"$render" "$files/1.scr" "$e2e_tmp/first0.bmp" 0
"$render" "$files/1.scr" "$e2e_tmp/first1.bmp" 1
"$render" "$files/2.scr" "$e2e_tmp/second0.bmp" 0
"$render" "$files/2.scr" "$e2e_tmp/second1.bmp" 1

# A plain background in a colour no Spectrum palette has.
background=123456
desktop_rgb=$((16#${background:0:2})),$((16#${background:2:2})),$((16#${background:4:2}))
cat >"$e2e_tmp/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-color=0xff$background
panel-position=none
locking=false
animation=none
startup-animation=none
EOF

# start_weston BACKEND: starts weston on a socket of its own
# (its screen shooter enabled by --debug) and exports WAYLAND_DISPLAY.
weston_runs=0
start_weston() {
  local backend=$1
  weston_runs=$((weston_runs + 1))
  export WAYLAND_DISPLAY=pixwell-e2e-$weston_runs
  weston --backend="$backend" --use-pixman --socket="$WAYLAND_DISPLAY" --config="$e2e_tmp/weston.ini" \
    --debug --width=800 --height=600 >"$e2e_tmp/weston-$weston_runs.log" 2>&1 &
  weston_pid=$!
  e2e_pids+=("$weston_pid")
  for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && return 0
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# Starts the program on Wayland alone (no X display to fall back to) on
# file $1; sets app.
start_program() {
  env -u DISPLAY QT_QPA_PLATFORM=wayland "$pixwell" "$@" >>"$e2e_tmp/pixwell.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
}

# Saves what weston shows to file $1.
shoot_to() {
  rm -rf "$e2e_tmp/shots"
  mkdir "$e2e_tmp/shots"
  (cd "$e2e_tmp/shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) || return 1
  mv "$e2e_tmp"/shots/*.png "$1" 2>/dev/null
}

# Waits (up to 10 s) for weston's desktop and keeps it, before the program
# starts, in $e2e_tmp/desktop.png: what differs from it later is the
# program's window (the pointer's arrow, where weston draws one, is in both).
shoot_desktop() {
  for _ in $(seq 50); do
    shoot_to "$e2e_tmp/desktop.png" && [[ $(pixel "$e2e_tmp/desktop.png" 0 0) == "$desktop_rgb" ]] && return 0
    sleep 0.2
  done
  fail "weston did not show its desktop"
}

# Saves what weston shows to $e2e_tmp/screen.png and the smallest rectangle
# holding all that differs from the desktop (the program's window) to
# $e2e_tmp/window.png; prints its "width height".
shoot() {
  local box
  shoot_to "$e2e_tmp/screen.png" || return 1
  box=$(convert "$e2e_tmp/screen.png" "$e2e_tmp/desktop.png" -compose difference -composite -threshold 0 \
    -format '%@' info: 2>/dev/null)
  convert "$e2e_tmp/screen.png" -crop "$box" +repage "$e2e_tmp/window.png"
  image_size "$e2e_tmp/window.png"
}

# Waits up to 10 s until the window is exactly one of the pictures $1...;
# fails with message $2 otherwise.
wait_window_is() {
  local message=${*: -1} expected size=
  for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$e2e_tmp/pixwell.log")"
    if size=$(shoot); then
      for expected in "${@:1:$#-1}"; do
        same_image "$e2e_tmp/window.png" "$expected" && return 0
      done
    fi
    sleep 0.2
  done
  fail "$message (the window shows ${size:-nothing} pixels)"
}

# Waits up to 10 s until the window is larger than the picture alone: the
# frame Qt draws around it, title bar and menus are back (the window may
# reach past the bottom of weston's screen).
wait_framed() {
  local w h
  for _ in $(seq 50); do
    read -r w h < <(shoot || echo 0 0)
    (( w > 256 && h > 192 )) && return 0
    sleep 0.2
  done
  fail "4 did not bring the title bar back (the window shows ${w}x$h pixels)"
}

# The place lines of pxw.ini, "LEFT TOP".
saved_place() {
  sed -n '4s/^Window Left=//p; 5s/^Window Top=//p' "$settings" | tr -d '\r' | paste -sd ' '
}

if ! start_weston headless-backend.so; then
  echo "SKIP: weston cannot start here: $(cat "$e2e_tmp/weston-1.log")"
  exit 77
fi
shoot_desktop

# Headless: the screen, borderless; SIGTERM; no made-up place written.
start_program "$files/1.scr"
wait_window_is "$e2e_tmp/first0.bmp" "$e2e_tmp/first1.bmp" \
  "the screen is not shown alone, as drawn, without a title bar"
kill -TERM "$app"
wait_exit "$app"
(( e2e_status == 0 )) || fail "SIGTERM ended the program with status $e2e_status"
[[ -f $settings ]] || fail "no settings file was written: $(cat "$e2e_tmp/pixwell.log")"
[[ $(saved_place) == "0 0" ]] || fail "a place Wayland cannot report was saved: $(saved_place)"
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null || true

# On the X11 backend, with keys: the place saved before stays.
sed -i '4s/=.*/=123\r/; 5s/=.*/=77\r/' "$settings"
start_x
# The pointer stays off weston's window, so weston draws no cursor.
xdotool mousemove 1279 1023
start_weston x11-backend.so || fail "weston did not start on the X server: $(cat "$e2e_tmp/weston-2.log")"
# Keys go to weston's window.
for _ in $(seq 100); do
  compositor=$(xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -n 1 || true)
  [[ -n $compositor ]] && break
  sleep 0.1
done
[[ -n $compositor ]] || fail "weston's window did not appear on the X server"
shoot_desktop
xdotool windowfocus --sync "$compositor"
start_program "$files/1.scr"
wait_window_is "$e2e_tmp/first0.bmp" "$e2e_tmp/first1.bmp" "the screen is not shown alone, as drawn"
xdotool key space
wait_window_is "$e2e_tmp/second0.bmp" "$e2e_tmp/second1.bmp" "Space did not show the next screen"
xdotool key 4
wait_framed
xdotool key 4
wait_window_is "$e2e_tmp/second0.bmp" "$e2e_tmp/second1.bmp" "4 again did not take the title bar away"
# Framed, Qt makes up a place off the origin by the title bar's size.
xdotool key 4
wait_framed
xdotool key Escape
wait_exit "$app"
(( e2e_status == 0 )) || fail "Esc ended the program with status $e2e_status"
[[ $(saved_place) == "123 77" ]] || fail "the saved place did not stay: $(saved_place)"
echo "e2e wayland: ok"
