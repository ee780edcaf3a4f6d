#!/usr/bin/env bash
# Converting screens to PNG: pixwell-convert -j 1 (and -j 2) on N screens,
# half plain .scr files and half entries of 640 KB TR-DOS disk images, in one
# run, against ImageMagick's convert run once per file on the same pictures.
# ImageMagick cannot read Spectrum screens, so it is given each picture as a
# 256 x 192 BMP (written beforehand by pixwell-convert -f bmp, not timed) and
# converts that to PNG: the same picture, a simpler input. Prints the times,
# the throughput ratio (target: at least 50 with one job) and the PNG bytes
# per screen of both.
# Usage: bench/convert.sh [BUILD_DIR] [N]   (default build, 1000)
set -euo pipefail
build=${1:-build}
count=${2:-1000}
convert_program=$(realpath "$build/pixwell-convert")
maker=$(realpath "$build/bench/make_convert_input")
command -v convert >/dev/null || { echo "convert.sh: ImageMagick's convert is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
per_disk=50
plain=$((count / 2))
disks=$(((count - plain + per_disk - 1) / per_disk))
"$maker" "$work/in" "$plain" "$disks" "$per_disk"
screens=$((plain + disks * per_disk))

calc() { awk "BEGIN { print $* }"; }
seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); calc "$t1 - $t0"; }

ours1=$(seconds "$convert_program" -j 1 -o "$work/j1" "$work/in/plain" "$work/in/disks"/*.trd)
ours2=$(seconds "$convert_program" -j 2 -o "$work/j2" "$work/in/plain" "$work/in/disks"/*.trd)
[[ $(find "$work/j1" -name '*.png' | wc -l) -eq $screens ]] || { echo "convert.sh: wrong output count" >&2; exit 1; }

"$convert_program" -f bmp -o "$work/bmp" "$work/in/plain" "$work/in/disks"/*.trd >/dev/null
mapfile -t bmps < <(find "$work/bmp" -name '*.bmp' | sort)
magick_run() { for f in "${bmps[@]}"; do convert "$f" "${f%.bmp}.png"; done; }
magick=$(seconds magick_run)

ours_bytes=$(find "$work/j1" -name '*.png' -printf '%s\n' | awk '{ s += $1 } END { print s }')
magick_bytes=$(find "$work/bmp" -name '*.png' -printf '%s\n' | awk '{ s += $1 } END { print s }')
printf 'screens: %d (%d plain files, %d disk entries in %d .trd)\n' "$screens" "$plain" "$((disks * per_disk))" "$disks"
printf 'pixwell-convert -j 1: %.3f s  (%.0f screens/s)\n' "$ours1" "$(calc "$screens / $ours1")"
printf 'pixwell-convert -j 2: %.3f s  (%.0f screens/s, %.2fx of -j 1)\n' "$ours2" \
  "$(calc "$screens / $ours2")" "$(calc "$ours1 / $ours2")"
printf 'ImageMagick convert per file: %.3f s  (%.0f screens/s)\n' "$magick" "$(calc "$screens / $magick")"
printf 'throughput ratio, -j 1 / ImageMagick: %.1fx (target >= 50x)\n' "$(calc "$magick / $ours1")"
printf 'PNG bytes per screen: pixwell-convert %.0f, ImageMagick %.0f\n' \
  "$(calc "$ours_bytes / $screens")" "$(calc "$magick_bytes / $screens")"
