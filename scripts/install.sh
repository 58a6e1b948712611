#!/usr/bin/env bash
# Installs the built program into its program folder, outside the build tree:
# ~/Velmora, or the folder named by VELMORA_PROGRAM_FOLDER (a shared folder on
# a network share, for several workstations).
#
# Only the program's own files are replaced: the executable and the guide.
# Each is copied beside the old one and renamed into place, so a workstation
# running from a shared folder never sees half a file. The password store is
# written, with the default password, only where there is none. Every other
# file in the folder (settings, archives, year files, logo, exports, PDF) is
# the restaurant's and is never touched.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"
folder="${VELMORA_PROGRAM_FOLDER:-${HOME:?}/Velmora}"

cannot_install() {
  echo "Impossibile installare in $folder: la cartella non si può creare o non è scrivibile." >&2
  exit 1
}

# With --check, only whether the folder can be written, or made: the run
# command asks before it installs packages and builds, and nothing is made yet.
if [ "${1:-}" = "--check" ]; then
  nearest=$folder
  while [ ! -e "$nearest" ] && [ ! -L "$nearest" ]; do nearest="$(dirname -- "$nearest")"; done
  if [ -d "$nearest" ] && [ -w "$nearest" ] && [ -x "$nearest" ]; then exit 0; fi
  cannot_install
fi

for built in "$build/Velmora/Velmora" "$build/Velmora/Guida.pdf" "$build/make_store"; do
  if [ ! -f "$built" ]; then
    echo "Manca $built: compilare prima il programma (./scripts/run.sh compila e installa)." >&2
    exit 1
  fi
done
if ! mkdir -p -- "$folder" 2>/dev/null || [ ! -w "$folder" ]; then
  cannot_install
fi

pending=""
trap '[ -z "$pending" ] || rm -f -- "$pending"' EXIT

# Copies $1 into the folder as $2 with mode $3: a new file beside the old one
# ("<name>.~velmora-<random>.tmp", the name the program's own rewrites use, so
# the program clears it away if an install is cut short), synced, then renamed
# over the old one.
place() {
  local source=$1 name=$2 mode=$3 _
  for _ in 1 2 3 4 5 6 7 8; do
    pending="$folder/$name.~velmora-$(printf '%x' $(((RANDOM << 12) | (RANDOM & 4095)))).tmp"
    (set -o noclobber && : >"$pending") 2>/dev/null && break
    pending=""
  done
  # Only the Italian line below is shown, not the tools' own words.
  if [ -z "$pending" ] || ! { cp -- "$source" "$pending" && chmod "$mode" -- "$pending" &&
    sync -- "$pending" && mv -f -- "$pending" "$folder/$name"; } 2>/dev/null; then
    echo "Impossibile installare $name in $folder: la cartella non è scrivibile o il disco è pieno; i file del ristorante non sono stati toccati." >&2
    exit 1
  fi
  pending=""
}

place "$build/Velmora/Velmora" Velmora 755
place "$build/Velmora/Guida.pdf" Guida.pdf 644
if [ -e "$folder/unins000.dll" ] || [ -L "$folder/unins000.dll" ]; then
  store="la password resta quella già in uso"
else
  if ! "$build/make_store" "$folder/unins000.dll"; then
    echo "Impossibile scrivere l'archivio della password in $folder." >&2
    exit 1
  fi
  store="primo accesso con la password ponderavolisco"
fi
if ! sync -- "$folder" 2>/dev/null; then
  echo "Impossibile installare in $folder: il disco non ha confermato la scrittura dei file." >&2
  exit 1
fi
echo "Velmora 2.0 installato in $folder ($store)."
