#!/usr/bin/env bash
# What the system's own clients (lp, lpstat) do, and how long they take, with
# the tests' own peers: a printer found by DNS-SD, a print server that
# requires TLS, a machine without avahi-daemon, a scheduler paused 5 s right
# after lp starts, one awake 50 ms in every 2 s. Prints the measured lines.
# Needs root (private network namespaces) and a build with the tests:
#   tools/print_reference.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
QT_QPA_PLATFORM=offscreen "$build/tests/test_report" --gtest_also_run_disabled_tests \
  --gtest_filter='NetworkPrintersFixtureTest.*:NetworkPrintersReference.*' | grep -E '^\[ *(misura|FAILED|PASSED)'
