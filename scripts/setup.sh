#!/usr/bin/env bash
# Installs what the build (and, with --tests, the tests) need, then configures
# and builds Velmora into build/: the program, its guide and the tool that
# writes the password store, which the run command installs into the
# restaurant's own folder (scripts/install.sh); with --tests, also the tests,
# the benchmarks and the layers' check of each header taken alone. The build
# assembles a runnable program folder in build/Velmora for development and
# the tests.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"

# What the program needs to be built and to run.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-wayland
  libcups2-dev
  libfontconfig-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-liberation2
  qt6-translations-l10n
  xdg-utils
)
tests=OFF
if [ "${1:-}" = "--tests" ]; then
  tests=ON
  packages+=(googletest libgtest-dev)
  # Real peers the tests compare against: a spreadsheet program, a PDF reader,
  # an independent implementation of the number checks.
  packages+=(libreoffice-calc-nogui poppler-utils qpdf python3 python3-stdnum)
  # A print system of the tests' own: each printing test starts a private CUPS
  # scheduler and reads back the jobs it receives.
  packages+=(cups cups-client)
  # Screens of the tests' own: a Wayland compositor and an X server without a
  # screen, and the X clients that ask the server what it shows.
  packages+=(weston xvfb x11-utils)
fi
install_missing "${packages[@]}"

# Warnings are errors under CI, and wherever VELMORA_WERROR asks for it.
# Otherwise the build folder keeps the setting it has: the flag is in every
# object's command line, so flipping it between a checked test run and the run
# command would rebuild them all.
werror=()
[ -n "${VELMORA_WERROR:-}" ] && werror=(-DVELMORA_WERROR="$VELMORA_WERROR")
[ "${CI:-}" = "true" ] && werror=(-DVELMORA_WERROR=ON)
# The tests' part of the build, the layers' check of each header taken alone
# among it, is the test command's: it needs GoogleTest, which only the test
# command installs.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS="$tests" "${werror[@]}" >/dev/null
if [ "${1:-}" = "--tests" ]; then
  cmake --build "$build" -j"$(nproc)"
else
  cmake --build "$build" -j"$(nproc)" --target program_folder make_store
fi
