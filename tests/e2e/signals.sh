#!/usr/bin/env bash
# The real program ends on SIGTERM, SIGHUP and SIGINT (a logout, kill,
# Ctrl+C in its terminal) as it does on Esc: exit status 0 and pxw.ini
# beside it written with what the user set (here Inverse, key I, line 16).
# When the settings cannot be written then (here pxw.ini has become a link
# to itself), no box waits for an answer: the reason goes to standard error,
# naming pxw.ini, and the exit status is 1.
# Usage: signals.sh PATH-TO-PIXWELL
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
settings=$e2e_tmp/pxw.ini

start_x

for sig in TERM HUP INT; do
  rm -f "$settings"
  "$pixwell" >>"$e2e_tmp/pixwell.log" 2>&1 &
  app=$!
  e2e_pids+=("$app")
  main=$(wait_window '^Pixwell$' "$app")
  # The first run writes the defaults: Inverse=0.
  for _ in $(seq 100); do [[ -s $settings ]] && break; sleep 0.1; done
  [[ $(sed -n 16p "$settings" | tr -d '\r') == "Inverse=0" ]] || fail "no first-run settings file"
  focus "$main"
  xdotool key i
  # The key has acted once the picture is bright white (read 25 + 160
  # pixels above the window's bottom, above the empty window's line of text).
  screenshot "$main" "$e2e_tmp/shot.png"
  read -r _ h < <(image_size "$e2e_tmp/shot.png")
  wait_pixel "$main" 255,255,255 128 $((h - 25 - 160)) || fail "I did not invert the picture"
  kill -"$sig" "$app"
  wait_exit "$app"
  (( e2e_status == 0 )) || fail "SIG$sig ended the program with status $e2e_status"
  line=$(sed -n 16p "$settings" | tr -d '\r')
  [[ $line == "Inverse=1" ]] || fail "after SIG$sig line 16 reads '$line': the settings were not written"
done
rm -f "$settings"
"$pixwell" >"$e2e_tmp/stdout.log" 2>"$e2e_tmp/stderr.log" &
app=$!
e2e_pids+=("$app")
wait_window '^Pixwell$' "$app" >/dev/null
for _ in $(seq 100); do [[ -s $settings ]] && break; sleep 0.1; done
rm -f "$settings"
ln -s pxw.ini "$settings"
kill -TERM "$app"
wait_exit "$app"
(( e2e_status == 1 )) || fail "a failed save at SIGTERM ended the program with status $e2e_status"
grep -q "^pixwell: cannot write the settings file .*pxw\.ini: " "$e2e_tmp/stderr.log" ||
  fail "no reason on standard error: $(cat "$e2e_tmp/stderr.log")"
[[ -z $(xdotool search --name '^Pixwell' 2>/dev/null) ]] || fail "a window is left after the failed save"
echo "e2e signals: ok"
