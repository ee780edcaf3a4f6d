#!/usr/bin/env bash
# The installed program run as root: root may write the system's bin folder,
# yet the settings go to $HOME/.config/pixwell/pxw.ini and no pxw.ini appears
# beside the executable (no package owns it and removal would leave it). The
# installed files are bound over the bin folder of the install prefix the
# build was made for (else /usr/local/bin) in a mount namespace of the test's
# own, so the real folder stays untouched. The same executable in a folder of
# its own keeps its settings beside itself, as a portable copy does.
# Needs root and mount namespaces; exits 77 (skipped) without them.
# Usage: installed_root.sh BUILD-DIR PATH-TO-SAMPLES
set -euo pipefail
build=$1
samples=$2

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: the test runs the installed program as root"
  exit 77
fi
if [[ -z ${PIXWELL_E2E_NAMESPACE:-} ]]; then
  unshare --mount --propagation private true 2>/dev/null || {
    echo "skipped: no mount namespace can be made here"
    exit 77
  }
  exec unshare --mount --propagation private env PIXWELL_E2E_NAMESPACE=1 bash "$0" "$@"
fi

source "$(dirname "$0")/lib.sh"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
bin=$prefix/bin
[[ -d $bin ]] || bin=/usr/local/bin
cmake --install "$build" --prefix "$e2e_tmp/prefix" >"$e2e_tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$e2e_tmp/install.log")"
mount --bind "$e2e_tmp/prefix/bin" "$bin" || fail "$e2e_tmp/prefix/bin cannot be bound over $bin"
[[ -x $bin/pixwell && -w $bin ]] || fail "the installed program is not in a folder root may write: $bin"

start_x
# Starts program $1 as root on the test card, lets Esc end it (which writes
# the settings) and checks its exit status.
run_and_quit() {
  "$1" "$samples/testcard.scr" >>"$e2e_tmp/pixwell.log" 2>&1 &
  local app=$!
  e2e_pids+=("$app")
  local win
  win=$(wait_window '^Pixwell - \[testcard\.scr\]$' "$app")
  focus "$win"
  xdotool key Escape
  wait_exit "$app"
  (( e2e_status == 0 )) || fail "$1 exited with status $e2e_status: $(cat "$e2e_tmp/pixwell.log")"
}

run_and_quit "$bin/pixwell"
[[ -f $HOME/.config/pixwell/pxw.ini ]] ||
  fail "no settings file at $HOME/.config/pixwell/pxw.ini: $(cat "$e2e_tmp/pixwell.log")"
[[ ! -e $bin/pxw.ini ]] || fail "the installed program run as root wrote $bin/pxw.ini"
rm -r "$HOME/.config"

# The portable rule still holds for a copy outside the install prefix.
mkdir "$e2e_tmp/portable"
cp "$bin/pixwell" "$e2e_tmp/portable/pixwell"
run_and_quit "$e2e_tmp/portable/pixwell"
[[ -f $e2e_tmp/portable/pxw.ini ]] || fail "the portable copy kept no pxw.ini beside itself"
[[ ! -e $HOME/.config/pixwell ]] || fail "the portable copy wrote into the configuration folder"
echo "e2e installed_root: ok"
