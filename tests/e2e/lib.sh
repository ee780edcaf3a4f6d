# Helpers for end-to-end tests: a private X server, the program's window,
# screenshots and pixel reads.
set -euo pipefail

e2e_tmp=$(mktemp -d)
e2e_pids=()
cleanup() {
  for p in "${e2e_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$e2e_tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a display it picks itself (so tests running side by side
# never share one) and exports DISPLAY.
start_x() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$e2e_tmp/display" >"$e2e_tmp/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  for _ in $(seq 100); do
    [[ -s $e2e_tmp/display ]] && break
    sleep 0.1
  done
  [[ -s $e2e_tmp/display ]] || fail "no X server could be started"
  export DISPLAY=":$(head -n 1 "$e2e_tmp/display")"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the X server on $DISPLAY does not answer"
}

# Waits (up to 30 s, for a busy machine) for a visible window whose title
# matches the regex $1; prints its id.
wait_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window titled '$1' appeared"
}

# Saves a screenshot of window $1 to file $2.
screenshot() { import -window "$1" "$2"; }

# Prints the colour of pixel ($2,$3) of image $1 as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Prints "width height" of image $1.
image_size() { identify -format '%w %h\n' "$1"; }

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
