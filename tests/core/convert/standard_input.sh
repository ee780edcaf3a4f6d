#!/usr/bin/env bash
# The real pixwell-convert reading "-" and /dev/stdin from a pipe: a screen
# and a tape (with a header, made here byte by byte) piped in are recognised
# by their content and written as stdin.png and stdin/1 testcard.png, equal
# to the same files converted by path; --list names the input as given.
# Usage: standard_input.sh PIXWELL_CONVERT SAMPLES_DIR
set -euo pipefail
convert_program=$1 samples=$2
fail() { echo "standard_input: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The copies of standard input go here, where nothing else runs.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

# A block of a tape: its length word, then flag, data and their XOR.
block() {
  local flag=$1 file=$2 sum=$1 b size
  for b in $(od -An -tu1 -v "$file"); do sum=$((sum ^ b)); done
  size=$(( $(stat -c %s "$file") + 2 ))
  printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8)))\\x$(printf %02x "$flag")"
  cat "$file"
  printf "\\x$(printf %02x "$sum")"
}
# A code header "testcard" for 6912 bytes at 16384, then the screen.
printf '\x03testcard  \x00\x1b\x00\x40\x00\x80' >"$work/header"
{ block 0 "$work/header"; block 255 "$samples/testcard.scr"; } >"$work/card.tap"
[[ $(stat -c %s "$work/card.tap") == $((21 + 6916)) ]] || fail "the made tape is not 6937 bytes"

"$convert_program" -o "$work/bypath" "$samples/testcard.scr" "$work/card.tap" >/dev/null ||
  fail "converting by path failed"

cat "$samples/testcard.scr" | "$convert_program" - -o "$work/screen" >"$work/out" 2>"$work/err" ||
  fail "a piped screen failed: $(cat "$work/err")"
[[ $(cat "$work/out") == "converted 1, skipped 0, failed 0" ]] || fail "a piped screen: $(cat "$work/out")"
cmp -s "$work/screen/stdin.png" "$work/bypath/testcard.png" || fail "stdin.png differs from testcard.png"

cat "$work/card.tap" | "$convert_program" -o "$work/tape" - >/dev/null 2>"$work/err" ||
  fail "a piped tape failed: $(cat "$work/err")"
cmp -s "$work/tape/stdin/1 testcard.png" "$work/bypath/card.tap/1 testcard.png" ||
  fail "the piped tape's screen differs: $(cd "$work" && find tape bypath -type f)"

"$convert_program" -o "$work/dev" /dev/stdin <"$work/card.tap" >/dev/null 2>"$work/err" ||
  fail "/dev/stdin redirected from a file failed: $(cat "$work/err")"
cat "$work/card.tap" | "$convert_program" --list /dev/stdin >"$work/list" 2>"$work/err" ||
  fail "--list /dev/stdin from a pipe failed: $(cat "$work/err")"
[[ $(cat "$work/list") == $'stdin/1 testcard\tblock 2\t6912' ]] || fail "--list /dev/stdin: $(cat "$work/list")"
cat "$samples/testcard.scr" | "$convert_program" --list - >"$work/list"
[[ $(cat "$work/list") == $'-\t0\t6912' ]] || fail "--list -: $(cat "$work/list")"

# No copy of standard input is left behind.
leftover=$(find "$TMPDIR" -mindepth 1 | head -1)
[[ -z $leftover ]] || fail "a copy of standard input was left behind: $leftover"
echo "standard_input: ok"
