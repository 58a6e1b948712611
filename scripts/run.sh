#!/usr/bin/env bash
# Installs what is missing, builds Velmora, installs it into its program folder
# (~/Velmora, or VELMORA_PROGRAM_FOLDER; scripts/install.sh) and starts it there.
set -euo pipefail

# Before anything is built: the program shows windows, so it needs a screen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Velmora 2.0 ha bisogno di una sessione desktop: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono impostate)." >&2
  exit 1
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export VELMORA_PROGRAM_FOLDER="${VELMORA_PROGRAM_FOLDER:-${HOME:?}/Velmora}"
"$here/scripts/setup.sh"
"$here/scripts/install.sh"
exec "$VELMORA_PROGRAM_FOLDER/Velmora"
