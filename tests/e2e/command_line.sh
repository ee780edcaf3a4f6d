#!/usr/bin/env bash
# The program's command line: --help and --version print and exit 0 without
# a display, an unknown option is refused with status 2, and a file named
# --help opens as a file when given as ./--help.
# Usage: command_line.sh PATH-TO-PIXWELL PATH-TO-SAMPLES
source "$(dirname "$0")/lib.sh"
pixwell=$(private_copy "$1")
samples=$2

# No X server yet: printing needs none.
unset DISPLAY
out=$("$pixwell" --help) || fail "--help exited with status $?"
grep -q '^Usage: pixwell \[OPTION\]\.\.\. \[FILE\]$' <<<"$out" || fail "--help printed: $out"
grep -q 'man pixwell' <<<"$out" || fail "--help does not point at the manual page"
[[ $("$pixwell" -h) == "$out" ]] || fail "-h differs from --help"
out=$("$pixwell" --version) || fail "--version exited with status $?"
[[ $out == "pixwell 1.43" ]] || fail "--version printed '$out'"

status=0
"$pixwell" --frobnicate >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
(( status == 2 )) || fail "an unknown option exited with status $status"
[[ ! -s $e2e_tmp/out ]] || fail "an unknown option printed on standard output"
[[ $(head -n 1 "$e2e_tmp/err") == "pixwell: unknown option '--frobnicate'" ]] ||
  fail "an unknown option printed: $(cat "$e2e_tmp/err")"
grep -q "pixwell --help" "$e2e_tmp/err" || fail "no usage hint for an unknown option"
[[ ! -e $e2e_tmp/pxw.ini ]] || fail "a refused start wrote the settings file"

start_x
mkdir "$e2e_tmp/files"
cp "$samples/testcard.scr" "$e2e_tmp/files/--help"
(cd "$e2e_tmp/files" && exec "$pixwell" ./--help) >"$e2e_tmp/pixwell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
win=$(wait_window '^Pixwell - \[--help\]$' "$app")
# The test card's bright yellow is on screen: the file was shown.
for _ in $(seq 25); do
  screenshot "$win" "$e2e_tmp/shot.png"
  convert "$e2e_tmp/shot.png" -unique-colors txt:- | grep -q '#FFFF00' && break
  sleep 0.2
done
convert "$e2e_tmp/shot.png" -unique-colors txt:- | grep -q '#FFFF00' || fail "the file --help is not shown"
focus "$win"
xdotool key Escape
wait_exit "$app"
(( e2e_status == 0 )) || fail "the program exited with status $e2e_status"
echo "e2e command_line: ok"
