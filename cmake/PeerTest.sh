#!/bin/sh
# Runs a test that compares the program with an outside peer: PeerTest.sh NAME COMMAND...
# The command exits 77 with a line "SKIP: <reason>" when the peer is missing.
# The skip is then recorded in VELMORA_SKIPS_FILE, as the GoogleTest areas do;
# under CI (CI=true) it fails the test instead, so a green CI hides no skip.
name=$1
shift
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 77 ] || exit "$rc"
reason=$(printf '%s\n' "$out" | sed -n 's/^SKIP: //p' | head -n 1)
if [ "${CI:-}" = "true" ]; then
  echo "Con CI un test saltato fa fallire l'esecuzione: $name non è stato eseguito (${reason:-nessun motivo indicato})."
  exit 1
fi
if [ -n "${VELMORA_SKIPS_FILE:-}" ]; then
  echo "$name: ${reason:-nessun motivo indicato}" >>"$VELMORA_SKIPS_FILE"
fi
exit 77
