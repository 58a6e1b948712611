#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it from its program folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
cd "${VELMORA_BUILD_DIR:-$here/build}/Velmora"
exec ./Velmora
