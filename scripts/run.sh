#!/usr/bin/env bash
# Installs what is missing, builds Velmora, installs it into its program folder
# (~/Velmora, or VELMORA_PROGRAM_FOLDER; scripts/install.sh) and starts it there.
set -euo pipefail

# Before anything is built: the program shows windows, so it needs a screen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Velmora 2.0 ha bisogno di una sessione desktop: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono impostate)." >&2
  exit 1
fi

# Whether an X display may answer: a local one has its socket (a file in
# /tmp/.X11-unix, or the abstract name the server also listens on); a TCP one
# (host:10.0, as ssh forwards it) takes a connection. A refusal is certain; a
# form not known here or a connection that neither comes nor is refused is
# left to the program, which asks the display itself when it starts.
x_may_answer() {
  [[ $1 =~ ^([A-Za-z0-9._-]*):([0-9]+)(\.[0-9]+)?$ ]] || return 0
  local host=${BASH_REMATCH[1]} number=${BASH_REMATCH[2]} rc=0
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ] || grep -qs " @/tmp/.X11-unix/X$number\$" /proc/net/unix
  else
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    timeout 5 bash -c 'exec 3<>"/dev/tcp/$1/$2"' _ "$host" $((6000 + number)) 2>/dev/null || rc=$?
    [ "$rc" -ne 1 ]
  fi
}
# Whether a Wayland compositor may answer: its socket, named as the program's
# Wayland library finds it.
wayland_may_answer() {
  [ -z "${WAYLAND_SOCKET:-}" ] || return 0
  case $1 in
    /*) [ -S "$1" ] ;;
    *) [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/$1" ] ;;
  esac
}
# A Qt platform chosen by hand is the program's to check.
if [ -z "${QT_QPA_PLATFORM:-}" ]; then
  silent=()
  answers=false
  if [ -n "${DISPLAY:-}" ]; then
    if x_may_answer "$DISPLAY"; then answers=true; else silent+=("DISPLAY=$DISPLAY"); fi
  fi
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    if wayland_may_answer "$WAYLAND_DISPLAY"; then answers=true; else silent+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY"); fi
  fi
  if ! $answers; then
    printf -v displays '%s, ' "${silent[@]}"
    echo "Velmora 2.0 ha bisogno di una sessione desktop: lo schermo non risponde (${displays%, })." >&2
    exit 1
  fi
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export VELMORA_PROGRAM_FOLDER="${VELMORA_PROGRAM_FOLDER:-${HOME:?}/Velmora}"
"$here/scripts/setup.sh"
"$here/scripts/install.sh"
exec "$VELMORA_PROGRAM_FOLDER/Velmora"
