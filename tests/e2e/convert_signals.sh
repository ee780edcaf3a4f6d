#!/usr/bin/env bash
# The real pixwell-convert (-j 2, 2000 screens) stopped by SIGINT and by
# SIGTERM once its first outputs are there: exit status 130 / 143, every file
# under an output's name a complete PNG (pngcheck), no temporary file left,
# and a new run converts the rest with status 0. Then write failures that
# every output would meet: one message naming the system's reason, status 1,
# the summary printed and nothing partial left: -o naming a regular file, a
# folder the user may not write (as nobody), and, where this runs as root and
# may mount, a full and a read-only file system (small tmpfs mounts).
# Usage: convert_signals.sh PATH-TO-PIXWELL-CONVERT
set -euo pipefail
convert=$(realpath "$1")
command -v pngcheck >/dev/null || { echo "FAIL: pngcheck is missing (scripts/setup installs it)" >&2; exit 1; }

work=$(mktemp -d)
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

count=2000
mkdir "$work/in"
# Screens of random bytes, in one process: s0000.scr, s0001.scr, ...
head -c $((6912 * count)) /dev/urandom | split -b 6912 -a 4 -d --additional-suffix=.scr - "$work/in/s"

pngs() { local n; n=$(find "$1" -maxdepth 1 -name '*.png' 2>/dev/null | wc -l) || true; echo "$n"; }
leftovers() { local n; n=$(find "$1" -mindepth 1 -maxdepth 1 ! -name '*.png' 2>/dev/null | wc -l) || true; echo "$n"; }
all_complete() { [[ $(pngs "$1") -eq 0 ]] || pngcheck -q "$1"/*.png >/dev/null || fail "$2: an output is not a complete PNG"; }

for sig in INT TERM; do
  out=$work/out-$sig
  # A background job's SIGINT is ignored unless set back to its default.
  env --default-signal=INT "$convert" -j 2 -o "$out" "$work/in" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 3000); do
    (( $(pngs "$out") > 0 )) && break
    sleep 0.01
  done
  kill -"$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  [[ $sig == INT ]] && want=130 || want=143
  (( status == want )) || fail "SIG$sig: status $status, not $want: $(cat "$work/stderr")"
  done_count=$(pngs "$out")
  (( done_count > 0 && done_count < count )) || fail "SIG$sig: $done_count outputs; the signal came too late to test"
  grep -qx "converted $done_count, skipped 0, failed 0" "$work/stdout" || fail "SIG$sig: summary '$(cat "$work/stdout")'"
  grep -q "stopped by SIG$sig; $((count - done_count)) not converted" "$work/stderr" || fail "SIG$sig: $(cat "$work/stderr")"
  (( $(leftovers "$out") == 0 )) || fail "SIG$sig: left behind: $(ls -A "$out" | grep -v '\.png$' | head -3)"
  all_complete "$out" "SIG$sig"

  status=0
  "$convert" -j 2 -o "$out" "$work/in" >"$work/stdout" 2>/dev/null || status=$?
  (( status == 0 )) || fail "SIG$sig: the new run ended with status $status"
  grep -qx "converted $((count - done_count)), skipped $done_count, failed 0" "$work/stdout" ||
    fail "SIG$sig: new run's summary '$(cat "$work/stdout")'"
  (( $(pngs "$out") == count && $(leftovers "$out") == 0 )) || fail "SIG$sig: the new run left $(pngs "$out") outputs"
  all_complete "$out" "SIG$sig, new run"
done

# A failure every output meets: exit status 1, one message that holds the
# reason, the summary, and no output or temporary file under the folder.
# Usage: expect_stop NAME REASON FOLDER [RUNNER...] -- ARGS...
expect_stop() {
  local name=$1 reason=$2 folder=$3 status=0 lines
  shift 3
  local runner=()
  while [[ $1 != -- ]]; do runner+=("$1"); shift; done
  shift
  "${runner[@]}" "$convert" -j 2 "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  (( status == 1 )) || fail "$name: status $status, not 1"
  lines=$(wc -l <"$work/stderr")
  (( lines == 1 )) || fail "$name: $lines messages: $(head -3 "$work/stderr")"
  grep -q ": Cannot create file .*: $reason\$" "$work/stderr" || fail "$name: message '$(cat "$work/stderr")'"
  grep -qx "converted [0-9]*, skipped 0, failed 1" "$work/stdout" || fail "$name: summary '$(cat "$work/stdout")'"
  if [[ -d $folder ]]; then
    (( $(leftovers "$folder") == 0 )) || fail "$name: left behind: $(ls -A "$folder" | head -3)"
    all_complete "$folder" "$name"
  fi
}

mkdir "$work/few"
cp "$work/in"/s00[0-4]?.scr "$work/few/"  # 50 screens
touch "$work/file"
expect_stop "-o names a regular file" "Not a directory" "$work/file" -- -o "$work/file" "$work/few"

if [[ $(id -u) -ne 0 ]]; then
  echo "convert_signals: not root; the read-only folder, full and read-only file system cases are skipped"
  echo "e2e convert_signals: ok"
  exit 0
fi

chmod 755 "$work"
chmod -R a+rX "$work/few"
mkdir "$work/locked"  # root's, which nobody may not write in
expect_stop "a folder nobody may write" "Permission denied" "$work/locked" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- -o "$work/locked" "$work/few"

mkdir "$work/full" "$work/readonly"
if mount -t tmpfs -o size=96k tmpfs "$work/full" 2>/dev/null; then
  mounts+=("$work/full")
  expect_stop "a full file system" "No space left on device" "$work/full" -- -o "$work/full" "$work/few"
  converted=$(grep -o '^converted [0-9]*' "$work/stdout" | cut -d' ' -f2)
  (( converted > 0 && converted < 49 )) || fail "full file system: converted $converted, the run did not stop"
  mount -t tmpfs -o ro,size=96k tmpfs "$work/readonly"
  mounts+=("$work/readonly")
  expect_stop "a read-only file system" "Read-only file system" "$work/readonly" -- -o "$work/readonly" "$work/few"
else
  echo "convert_signals: cannot mount here; the full and read-only file system cases are skipped"
fi
echo "e2e convert_signals: ok"
