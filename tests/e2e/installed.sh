#!/usr/bin/env bash
# The installed program as an ordinary user: `cmake --install` into a prefix
# whose bin folder the user may not write, then started (as nobody when the
# test runs as root) the way a file manager starts it, on a screen file and
# on a disk image. Each picture is the renderer's, pixel for pixel, with no
# error box; Esc writes the settings to ~/.config/pixwell/pxw.ini, and the
# second start reads the option the first one changed; a plain start then
# has its title bar's menus and both bars, as before the file starts. The installed
# pixwell-convert then converts the disk as the same user.
# Usage: installed.sh BUILD-DIR PATH-TO-SAMPLES PATH-TO-RENDER_ENTRY
source "$(dirname "$0")/lib.sh"
build=$1
samples=$2
render=$3

# The other user reaches the test's files through its folder.
chmod 755 "$e2e_tmp"
prefix=$e2e_tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$e2e_tmp/install.log")"
chmod 555 "$prefix/bin"
files=$e2e_tmp/files
mkdir -m 755 "$files"
cp "$samples/testcard.scr" "$samples/screens.trd" "$files/"
chmod 644 "$files"/*

user_home=$e2e_tmp/user-home
user_runtime=$e2e_tmp/user-runtime
mkdir -m 700 "$user_home" "$user_runtime"
if [[ $(id -u) -eq 0 ]]; then
  chown nobody:nogroup "$user_home" "$user_runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  as_user=()
fi
"${as_user[@]}" test -w "$prefix/bin" && fail "the user may write the installed bin folder"

start_x
# Starts the installed program as the user on file $1; sets app and win.
start_installed() {
  "${as_user[@]}" env HOME="$user_home" XDG_RUNTIME_DIR="$user_runtime" \
    "$prefix/bin/pixwell" "$1" >>"$e2e_tmp/pixwell.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
  win=$(wait_window "$2" "$app")
}

# Waits up to 5 s until window $1 shows one of the pictures $2..., compared
# pixel for pixel.
wait_picture() {
  local win=$1 expected
  shift
  for _ in $(seq 25); do
    screenshot "$win" "$e2e_tmp/shot.png"
    for expected in "$@"; do
      same_image "$e2e_tmp/shot.png" "$expected" && return 0
    done
    sleep 0.2
  done
  return 1
}

# The only window shown is the picture's: no error box.
only_window() {
  local shown
  shown=$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l)
  (( shown == 1 )) || fail "$shown windows are shown, not the picture's alone: $(
    for w in $(xdotool search --all --onlyvisible --pid "$app"); do xdotool getwindowname "$w"; done)"
}

# The test card flashes: either phase is the picture.
"$render" "$files/testcard.scr" "$e2e_tmp/card0.bmp" 0
"$render" "$files/testcard.scr" "$e2e_tmp/card1.bmp" 1
start_installed "$files/testcard.scr" '^Pixwell - \[testcard\.scr\]$'
wait_picture "$win" "$e2e_tmp/card0.bmp" "$e2e_tmp/card1.bmp" || fail "the screen file is not shown as drawn"
only_window
focus "$win"
xdotool key i
xdotool key Escape
wait_exit "$app"
(( e2e_status == 0 )) || fail "the program exited with status $e2e_status"
settings=$user_home/.config/pixwell/pxw.ini
[[ -f $settings ]] || fail "no settings file at $settings: $(cat "$e2e_tmp/pixwell.log")"
[[ ! -e $prefix/bin/pxw.ini ]] || fail "a settings file appeared beside the installed program"
[[ $(stat -c %a "$user_home/.config/pixwell") == 700 ]] || fail "the settings folder is not the user's alone"
[[ $(sed -n 16p "$settings" | tr -d '\r') == "Inverse=1" ]] || fail "I is not kept: $(sed -n 16p "$settings")"

# The second start reads the file: the disk's first screen comes inverted.
"$render" "$files/screens.trd" "$e2e_tmp/disk0.bmp" 0 inverse
"$render" "$files/screens.trd" "$e2e_tmp/disk1.bmp" 1 inverse
start_installed "$files/screens.trd" '^Pixwell - \[bands   \]$'
wait_picture "$win" "$e2e_tmp/disk0.bmp" "$e2e_tmp/disk1.bmp" ||
  fail "the disk's first screen is not shown as drawn, inverted"
only_window
focus "$win"
xdotool key Escape
wait_exit "$app"
(( e2e_status == 0 )) || fail "the program exited with status $e2e_status"
[[ $(sed -n 16p "$settings" | tr -d '\r') == "Inverse=1" ]] || fail "the second run lost the inverse setting"

# Started from a file manager, the program shows borderless, but that is not
# the user's choice: the settings keep the title bar and both bars, and a
# plain start shows them, the status line's grey under the picture.
for line in 6:'Show Tools Bar=1' 7:'Show Status Line=1' 12:'Caption=1'; do
  [[ $(sed -n "${line%%:*}p" "$settings" | tr -d '\r') == "${line#*:}" ]] ||
    fail "the file starts changed line ${line%%:*} of the settings: $(sed -n "${line%%:*}p" "$settings")"
done
start_installed "" '^Pixwell$'
for _ in $(seq 25); do
  screenshot "$win" "$e2e_tmp/plain.png"
  read -r w h <<<"$(image_size "$e2e_tmp/plain.png")"
  (( w == 256 && h > 258 )) && [[ $(pixel "$e2e_tmp/plain.png" 2 $((h - 12))) == "212,208,200" ]] && break
  sleep 0.2
done
(( w == 256 && h > 258 )) || fail "the plain start is ${w}x$h, not the window with its menus and bars"
[[ $(pixel "$e2e_tmp/plain.png" 2 $((h - 12))) == "212,208,200" ]] || fail "the plain start shows no status line"
focus "$win"
xdotool key Escape
wait_exit "$app"

# The installed converter, run by the user: the disk's screens as whole PNG
# files in a folder named after the disk, the first the renderer's picture.
"$render" "$files/screens.trd" "$e2e_tmp/bands.bmp" 0
"${as_user[@]}" env HOME="$user_home" "$prefix/bin/pixwell-convert" -o "$user_home/out" "$files/screens.trd" \
  >"$e2e_tmp/convert.log" 2>&1 || fail "the installed pixwell-convert failed: $(cat "$e2e_tmp/convert.log")"
outputs=("$user_home"/out/screens.trd/*.png)
(( ${#outputs[@]} == 3 )) || fail "the converter wrote ${#outputs[@]} pictures, not 3: ${outputs[*]}"
pngcheck -q "${outputs[@]}" >/dev/null || fail "the converter's PNG files are not whole: $(pngcheck "${outputs[@]}")"
same_image "$user_home/out/screens.trd/bands.png" "$e2e_tmp/bands.bmp" ||
  fail "the converted first screen is not the picture drawn"
echo "e2e installed: ok"
