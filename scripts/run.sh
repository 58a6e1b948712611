#!/usr/bin/env bash
# Installs what is missing, builds Velmora, installs it into its program folder
# (~/Velmora, or VELMORA_PROGRAM_FOLDER; scripts/install.sh) and starts it there.
set -euo pipefail

# Under sudo the program would be installed in root's home, beside the user's
# own installation, and the build would leave files of root's in build/.
if [ "$(id -u 2>/dev/null)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  echo "Eseguire ./scripts/run.sh senza sudo: quando mancano dei pacchetti li installa chiedendo da sé la password di sudo." >&2
  exit 1
fi

# Before anything is built: the program shows windows, so it needs a screen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Velmora 2.0 ha bisogno di una sessione desktop: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono impostate)." >&2
  exit 1
fi

# Whether a display may answer, judged by its listening socket alone: no
# connection is opened (an X server whose last client leaves resets, and the
# program would then meet the reset). A local X display has its socket (a file
# in /tmp/.X11-unix, or the abstract name the server also listens on) or, for
# ":N" only, its TCP port on this machine; a compositor has its socket in
# XDG_RUNTIME_DIR, or the path named. A display over the network, one handed
# over as WAYLAND_SOCKET and a form not known here are left to the program,
# which says in one line when it finds no screen.
x_may_answer() {
  [[ $1 =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]] || return 0
  local number=${BASH_REMATCH[2]} port
  [ -S "/tmp/.X11-unix/X$number" ] && return 0
  # The abstract name counts only while it listens (flags 00010000), as the TCP port does (state 0A).
  grep -qsE "^[0-9a-fA-F]+: [0-9A-F]+ [0-9A-F]+ 00010000 [0-9A-F]+ [0-9A-F]+ +[0-9]+ @/tmp/\.X11-unix/X$number\$" /proc/net/unix &&
    return 0
  [ -z "${BASH_REMATCH[1]}" ] || return 1
  printf -v port '%04X' $((6000 + number))
  grep -qsE "^ *[0-9]+: [0-9A-F]+:$port [0-9A-F]+:[0-9A-F]+ 0A " /proc/net/tcp /proc/net/tcp6
}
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
# A program folder that cannot be written is said before the packages and the
# build, not after them.
"$here/scripts/install.sh" --check
"$here/scripts/setup.sh"
"$here/scripts/install.sh"
exec "$VELMORA_PROGRAM_FOLDER/Velmora"
