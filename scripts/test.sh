#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" --tests
export QT_QPA_PLATFORM=offscreen
cd "${VELMORA_BUILD_DIR:-$here/build}"
ctest --output-on-failure -j"$(nproc)"
