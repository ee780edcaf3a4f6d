#!/usr/bin/env bash
# pixwell-convert --force against a plain run on N screens into one folder:
# a plain run into an empty folder, --force into an empty folder, and
# --force over the N outputs the plain run left (each one replaced). Both
# kinds of run must grow linearly with N; target: --force within 1.5x of the
# plain run at any N (1 000 and 100 000 are the sizes of interest).
# Usage: bench/convert_force.sh [BUILD_DIR] [N] [JOBS] [PROGRAM]
#   (default build, 1000, 1, BUILD_DIR/pixwell-convert; PROGRAM lets an older
#   build be timed on the same inputs)
set -euo pipefail
build=${1:-build}
count=${2:-1000}
jobs=${3:-1}
convert_program=$(realpath "${4:-$build/pixwell-convert}")
maker=$(realpath "$build/bench/make_convert_input")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$maker" "$work/in" "$count" 0 1

calc() { awk "BEGIN { print $* }"; }
# "WALL CPU" seconds of a command, CPU being user + system time (on a
# loaded machine the wall time mostly measures the other processes).
timed() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1) || true
  read -r wall user sys <<<"$t"
  echo "$wall $(calc "$user + $sys")"
}
outputs() { find "$1" -name '*.png' | wc -l; }

read -r plain plain_cpu < <(timed "$convert_program" -j "$jobs" -o "$work/plain" "$work/in/plain")
[[ $(outputs "$work/plain") -eq $count ]] || { echo "convert_force.sh: plain run wrote the wrong count" >&2; exit 1; }
read -r fresh fresh_cpu < <(timed "$convert_program" --force -j "$jobs" -o "$work/fresh" "$work/in/plain")
[[ $(outputs "$work/fresh") -eq $count ]] || { echo "convert_force.sh: --force wrote the wrong count" >&2; exit 1; }
read -r over over_cpu < <(timed "$convert_program" --force -j "$jobs" -o "$work/plain" "$work/in/plain")
[[ $(outputs "$work/plain") -eq $count ]] || { echo "convert_force.sh: --force replaced the wrong count" >&2; exit 1; }
[[ -z $(find "$work" -name '.pxw-*') ]] || { echo "convert_force.sh: temporary files left" >&2; exit 1; }

printf 'outputs: %d, -j %d, %s\n' "$count" "$jobs" "$convert_program"
printf '                           wall s   CPU s   wall/plain  CPU/plain\n'
row() { printf '%-26s %7.2f %7.2f %10.2fx %9.2fx\n' "$1" "$2" "$3" "$(calc "$2 / $plain")" "$(calc "$3 / $plain_cpu")"; }
row "plain run, empty folder" "$plain" "$plain_cpu"
row "--force, empty folder" "$fresh" "$fresh_cpu"
row "--force over every output" "$over" "$over_cpu"
echo "target: --force within 1.5x of the plain run"
