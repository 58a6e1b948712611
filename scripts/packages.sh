# shellcheck shell=bash
# Sourced by the scripts: installs the Debian packages named that are missing.
# A user who cannot install them is told so in one Italian line, before
# anything is built.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Mancano dei pacchetti (${missing[*]}): eseguire questo comando come root o installare sudo." >&2
      exit 1
    fi
    sudo_may_install "${missing[@]}"
    sudo_cmd=(sudo)
  fi
  echo "Installazione dei pacchetti mancanti: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Returns when sudo will install the packages named; otherwise says in Italian
# what to do and ends the command. Asked without a prompt first: a user with
# no rights at all is told so without typing a password, and sudo's own
# English stays out of the way. Only a user whose rights want a password is
# asked for it.
sudo_may_install() {
  local user answer
  user="$(id -un 2>/dev/null || echo "$USER")"
  sudo -n true 2>/dev/null && return 0
  # Only these words tell a password that is needed from rights that are
  # missing, whatever else sudo says ("Sorry, user ... may not run sudo").
  answer="$(LC_ALL=C sudo -n -v 2>&1)" && return 0
  if [[ $answer != *"password is required"* ]]; then
    echo "Mancano dei pacchetti ($*) e l'utente $user non può usare sudo: chiedere a un amministratore di installarli (apt-get install $*) o di dare all'utente i permessi di sudo, oppure eseguire questo comando come root." >&2
    exit 1
  fi
  if ! sudo -v -p "Password di $user per installare i pacchetti mancanti con sudo: "; then
    echo "Mancano dei pacchetti ($*) e sudo non ha accettato la password: eseguire di nuovo il comando, oppure chiedere a un amministratore di installarli (apt-get install $*)." >&2
    exit 1
  fi
}
