#!/usr/bin/env bash
# Converting screens to PNG: pixwell-convert -j 1 (and -j 2) on N screens of
# varied kinds (drawn art, noise, text, large flat areas, patterns, dithered
# gradients; bench/ConvertInput.h), half plain .scr files and half entries of
# 640 KB TR-DOS disk images, plus the screens in samples/, against
# ImageMagick: its convert run once per file, and one mogrify call over all
# the files. ImageMagick cannot read Spectrum screens, so it is given each
# picture as a BMP (written beforehand by pixwell-convert -f bmp, not timed)
# and converts that to PNG: the same picture, a simpler input. Prints the
# times (wall clock, and the processor time, steadier on a busy machine),
# both throughput ratios (targets: at least 50 against convert per file and
# 25 against mogrify, with one job) and the PNG bytes of both at 1x and 3x
# (target: pixwell-convert's no more than ImageMagick's).
# ImageMagick is the one Debian installs (/usr/bin), not a wrapper earlier
# on PATH; MAGICK_BIN=DIR picks another folder holding convert and mogrify.
# Usage: bench/convert.sh [BUILD_DIR] [N]   (default build, 600)
set -euo pipefail
build=${1:-build}
count=${2:-600}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
convert_program=$(realpath "$build/pixwell-convert")
maker=$(realpath "$build/bench/make_convert_input")
magick_bin=${MAGICK_BIN:-/usr/bin}
magick_convert=$magick_bin/convert
magick_mogrify=$magick_bin/mogrify
for tool in "$magick_convert" "$magick_mogrify"; do
  [[ -x $tool ]] || { echo "convert.sh: ImageMagick's $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
per_disk=50
plain=$((count / 2))
disks=$(((count - plain + per_disk - 1) / per_disk))
"$maker" "$work/in" "$plain" "$disks" "$per_disk"
cp "$source_dir"/samples/*.scr "$work/in/plain/"
cp "$source_dir"/samples/*.trd "$source_dir"/samples/*.scl "$work/in/disks/"
inputs=("$work/in/plain" "$work/in/disks"/*)

calc() { awk "BEGIN { print $* }"; }
# Runs a command, setting wall to its time and cpu to the processor time it
# and its children took (user and system): on a machine busy with other work
# the second is the steadier measure.
measure() {
  local TIMEFORMAT='%R %U %S' times user sys
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  read -r wall user sys <<<"$times"
  cpu=$(calc "$user + $sys")
}
bytes_of() { find "$1" -name "*.$2" -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

measure "$convert_program" -j 1 -o "$work/j1" "${inputs[@]}"
ours1=$wall ours1_cpu=$cpu
measure "$convert_program" -j 2 -o "$work/j2" "${inputs[@]}"
ours2=$wall
"$convert_program" -j 2 -s 3 -o "$work/x3" "${inputs[@]}" >/dev/null
screens=$(find "$work/j1" -name '*.png' | wc -l)
[[ $screens -ge $count ]] || { echo "convert.sh: $screens outputs for $count screens" >&2; exit 1; }
[[ $(find "$work/x3" -name '*.png' | wc -l) -eq $screens ]] || { echo "convert.sh: wrong 3x output count" >&2; exit 1; }

# The same pictures as BMPs for ImageMagick, at 1x and 3x.
"$convert_program" -j 2 -f bmp -o "$work/bmp1" "${inputs[@]}" >/dev/null
"$convert_program" -j 2 -f bmp -s 3 -o "$work/bmp3" "${inputs[@]}" >/dev/null
# Flattened under unique names: a container's screens lie in a folder of
# its own, and mogrify -path writes every output into one folder.
flatten() {
  local from=$1 to=$2 i=0 f
  mkdir -p "$to"
  while IFS= read -r f; do cp "$f" "$to/$((i++)).bmp"; done < <(find "$from" -name '*.bmp' | sort)
}
flatten "$work/bmp1" "$work/flat1"
flatten "$work/bmp3" "$work/flat3"
mapfile -t bmps < <(find "$work/flat1" -name '*.bmp' | sort)
magick_each() { for f in "${bmps[@]}"; do "$magick_convert" "$f" "${f%.bmp}.png"; done; }
measure magick_each
magick=$wall magick_cpu=$cpu
mkdir "$work/mogrify1" "$work/mogrify3"
measure "$magick_mogrify" -format png -path "$work/mogrify1" "${bmps[@]}"
mogrify=$wall mogrify_cpu=$cpu
mapfile -t bmps3 < <(find "$work/flat3" -name '*.bmp' | sort)
"$magick_mogrify" -format png -path "$work/mogrify3" "${bmps3[@]}"
[[ $(find "$work/mogrify1" -name '*.png' | wc -l) -eq $screens ]] || { echo "convert.sh: mogrify missed files" >&2; exit 1; }

ours_bytes1=$(bytes_of "$work/j1" png)
ours_bytes3=$(bytes_of "$work/x3" png)
magick_bytes1=$(bytes_of "$work/flat1" png)
magick_bytes3=$(bytes_of "$work/mogrify3" png)
printf 'screens: %d (%d plain files and samples, %d disk entries in %d .trd)\n' "$screens" \
  "$((screens - disks * per_disk))" "$((disks * per_disk))" "$disks"
printf 'pixwell-convert -j 1: %.3f s  (%.0f screens/s), %.3f s of processor time\n' "$ours1" \
  "$(calc "$screens / $ours1")" "$ours1_cpu"
printf 'pixwell-convert -j 2: %.3f s  (%.0f screens/s, %.2fx of -j 1)\n' "$ours2" \
  "$(calc "$screens / $ours2")" "$(calc "$ours1 / $ours2")"
printf 'ImageMagick convert per file: %.3f s  (%.0f screens/s), %.3f s of processor time\n' "$magick" \
  "$(calc "$screens / $magick")" "$magick_cpu"
printf 'ImageMagick mogrify, one call: %.3f s  (%.0f screens/s), %.3f s of processor time\n' "$mogrify" \
  "$(calc "$screens / $mogrify")" "$mogrify_cpu"
printf 'throughput ratio, -j 1 / convert per file: %.1fx (target >= 50x); processor time %.1fx\n' \
  "$(calc "$magick / $ours1")" "$(calc "$magick_cpu / $ours1_cpu")"
printf 'throughput ratio, -j 1 / one mogrify: %.1fx (target >= 25x); processor time %.1fx\n' \
  "$(calc "$mogrify / $ours1")" "$(calc "$mogrify_cpu / $ours1_cpu")"
printf 'PNG bytes at 1x: pixwell-convert %d, ImageMagick %d, ratio %.3f (target <= 1)\n' \
  "$ours_bytes1" "$magick_bytes1" "$(calc "$ours_bytes1 / $magick_bytes1")"
printf 'PNG bytes at 3x: pixwell-convert %d, ImageMagick %d, ratio %.3f (target <= 1)\n' \
  "$ours_bytes3" "$magick_bytes3" "$(calc "$ours_bytes3 / $magick_bytes3")"
