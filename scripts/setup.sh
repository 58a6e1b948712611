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
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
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
  # Printers found on the network and a print server that wants encryption,
  # each inside a network of the test's own: a system bus, a DNS-SD daemon and
  # a printer that announces itself, all private to the test.
  packages+=(avahi-daemon cups-ipp-utils)
  # Screens of the tests' own: a Wayland compositor and an X server without a
  # screen, the X clients that ask the server what it shows or click as a user
  # does, and a session bus of the test's own (a minimal Debian has no bus
  # daemon).
  packages+=(weston xvfb x11-utils xdotool dbus-daemon)
fi
# Free megabytes on the disk of the build folder (or of the nearest folder
# above it that exists), empty when df cannot tell.
free_mb() {
  local dir=$build
  while [ ! -e "$dir" ]; do dir="$(dirname -- "$dir")"; done
  df -Pm -- "$dir" 2>/dev/null | awk 'NR == 2 { print $4 }'
}
# A build folder made afresh needs about this much (measured: 400 MB for the
# program, 1.3 GB with the tests); one already built, room for its largest
# file (the executable, 45 MB). A disk with less than that after a failed
# build is full.
full_mb=100
need_mb=$full_mb
if [ ! -f "$build/CMakeCache.txt" ]; then
  need_mb=500
  [ "$tests" = ON ] && need_mb=1500
fi
free="$(free_mb)"
if [[ $free =~ ^[0-9]+$ ]] && [ "$free" -lt "$need_mb" ]; then
  echo "Spazio su disco insufficiente per compilare Velmora in $build: $free MB liberi, ne servono circa $need_mb. Liberare spazio e ripetere il comando." >&2
  exit 1
fi

install_missing "${packages[@]}"

# Runs one step of the build; when it fails, says in Italian which one, and
# that the disk is full when it is, below the tools' own lines.
build_step() {
  local what=$1 free
  shift
  "$@" && return 0
  free="$(free_mb)"
  if [[ $free =~ ^[0-9]+$ ]] && [ "$free" -lt "$full_mb" ]; then
    echo "$what di Velmora in $build non è riuscita: il disco è pieno ($free MB liberi). Liberare spazio e ripetere il comando." >&2
  else
    echo "$what di Velmora in $build non è riuscita: il motivo è nei messaggi qui sopra." >&2
  fi
  exit 1
}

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
build_step "La configurazione" \
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS="$tests" "${werror[@]}" >/dev/null
if [ "$tests" = ON ]; then
  build_step "La compilazione" cmake --build "$build" -j"$(nproc)"
else
  build_step "La compilazione" cmake --build "$build" -j"$(nproc)" --target program_folder make_store
fi
