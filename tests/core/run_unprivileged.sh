#!/usr/bin/env bash
# Runs the core test cases whose permission checks root would bypass (the
# suites named *Unprivileged). Started by root, they run as nobody, with a
# temporary folder of their own that nobody may write; started by anyone
# else, they run as that user.
# Usage: run_unprivileged.sh path/to/core_tests
set -euo pipefail
tests=$1
filter='*Unprivileged.*'
# A filter that matches nothing would pass without testing anything.
if ! "$tests" --gtest_filter="$filter" --gtest_list_tests | grep -q '^  '; then
  echo "run_unprivileged: no test matches $filter" >&2
  exit 1
fi
if [[ $(id -u) -ne 0 ]]; then
  exec "$tests" --gtest_filter="$filter"
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chown nobody:nogroup "$dir"
TMPDIR=$dir setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$tests" --gtest_filter="$filter"
