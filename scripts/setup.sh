#!/usr/bin/env bash
# Installs what the build (and, with --tests, the tests) need, then configures
# and builds Velmora into build/. The build assembles a runnable program folder
# in build/Velmora for development and the tests; the run command installs the
# program into the restaurant's own folder (scripts/install.sh).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcups2-dev
  googletest libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-liberation2
  qt6-translations-l10n
  xdg-utils
)
if [ "${1:-}" = "--tests" ]; then
  # Real peers the tests compare against: a spreadsheet program, a PDF reader,
  # an independent implementation of the number checks.
  packages+=(libreoffice-calc-nogui poppler-utils python3 python3-stdnum)
  # A print system of the tests' own: each printing test starts a private CUPS
  # scheduler and reads back the jobs it receives.
  packages+=(cups cups-client)
fi
install_missing "${packages[@]}"

# Warnings are errors under CI, and wherever VELMORA_WERROR=ON asks for it.
werror="${VELMORA_WERROR:-OFF}"
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)"
