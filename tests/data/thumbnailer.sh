#!/usr/bin/env bash
# The installed thumbnailer file: well formed ([Thumbnailer Entry] with
# TryExec, Exec and MimeType only; the MIME types those of pixwell-mime.xml),
# and its Exec line, with %s %i %o filled in as a file manager does, writes a
# PNG thumbnail of the right size for every kind of file (a tape made here
# too), without a display. The desktop entry lists the same types, and
# neither claims ZIP archives.
# Usage: thumbnailer.sh PIXWELL_CONVERT DATA_DIR SAMPLES_DIR
set -euo pipefail
convert_program=$1 data=$2 samples=$3
file=$data/pixwell.thumbnailer
fail() { echo "thumbnailer: $*" >&2; exit 1; }

mapfile -t lines < <(grep -v '^[[:space:]]*\(#.*\)\?$' "$file")
[[ ${lines[0]} == '[Thumbnailer Entry]' ]] || fail "first group is '${lines[0]}'"
declare -A keys=()
for line in "${lines[@]:1}"; do
  [[ $line =~ ^([A-Za-z]+)=(.+)$ ]] || fail "not a key line: '$line'"
  key=${BASH_REMATCH[1]}
  [[ $key == TryExec || $key == Exec || $key == MimeType ]] || fail "unknown key $key"
  [[ -z ${keys[$key]:-} ]] || fail "key $key twice"
  keys[$key]=${BASH_REMATCH[2]}
done
[[ ${keys[TryExec]:-} == pixwell-convert ]] || fail "TryExec is '${keys[TryExec]:-}'"
[[ ${keys[Exec]:-} == 'pixwell-convert --thumbnail %s %i %o' ]] || fail "Exec is '${keys[Exec]:-}'"
[[ ${keys[MimeType]} == *';' ]] || fail "MimeType does not end with ';'"
# Our own types, as pixwell-mime.xml declares them (with a comment; a base
# type it only adds magic to is not ours); not ZIP archives, which Pixwell
# opens but does not claim (most hold no screens).
listed=$(tr ';' '\n' <<<"${keys[MimeType]}" | grep -v '^$' | sort)
declared=$(grep -A1 '<mime-type type="' "$data/pixwell-mime.xml" | grep -B1 '<comment>' |
  grep -o '<mime-type type="[^"]*"' | cut -d'"' -f2 | sort)
[[ $listed == "$declared" ]] || fail "MimeType '$listed' is not the declared '$declared'"
desktop_types=$(grep '^MimeType=' "$data/pixwell.desktop" | cut -d= -f2- | tr ';' '\n' | grep -v '^$' | sort)
[[ $desktop_types == "$declared" ]] || fail "the desktop entry's MimeType '$desktop_types' is not '$declared'"

# PNG width and height from the IHDR chunk (bytes 16..23, big-endian).
png_size() {
  [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || { echo "not a PNG"; return; }
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$(realpath "$convert_program")" "$work/bin/pixwell-convert"
# A tape of the test card: one headerless data block (length word, flag
# 0xFF, the 6912 bytes, their XOR with the flag), made here byte by byte.
tape() {
  local screen=$1 sum=255 b
  for b in $(od -An -tu1 -v "$screen"); do sum=$((sum ^ b)); done
  printf '\x02\x1b\xff'
  cat "$screen"
  printf "\\x$(printf %02x "$sum")"
}
tape "$samples/testcard.scr" >"$work/testcard.tap"
[[ $(stat -c %s "$work/testcard.tap") == 6916 ]] || fail "the made tape is not 6916 bytes"
for input in testcard.scr 'testcard.$c' screens.trd screens.scl "$work/testcard.tap"; do
  [[ $input == /* ]] || input=$samples/$input
  for case in "128 128x96" "256 256x192" "100 85x64"; do
    read -r size expected <<<"$case"
    out="$work/thumb.png"
    rm -f "$out"
    exec_line=${keys[Exec]}
    exec_line=${exec_line//%s/$size}
    read -ra argv <<<"$exec_line"
    # %i and %o are whole arguments; a path with blanks must stay one.
    for i in "${!argv[@]}"; do
      [[ ${argv[$i]} == %i ]] && argv[$i]=$input
      [[ ${argv[$i]} == %o ]] && argv[$i]=$out
    done
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "${argv[@]}" ||
      fail "the Exec line failed for $input at $size"
    got=$(png_size "$out")
    [[ $got == "$expected" ]] || fail "$input at $size: $got, not $expected"
  done
done
echo "thumbnailer: ok"
