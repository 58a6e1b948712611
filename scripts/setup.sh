#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages), then configures
# and builds Velmora into build/, whose folder build/Velmora is the program folder.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"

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
  # The fuzz harnesses: clang with libFuzzer and its sanitizer runtimes, and
  # the symbolizer that names the lines of a crash.
  packages+=(clang libclang-rt-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "Mancano dei pacchetti (${missing[*]}): eseguire questo comando come root o installare sudo." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=$werror >/dev/null
cmake --build "$build" -j"$(nproc)"
