#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test headless, then
# lists every test that was skipped and why (a skipped test leaves its area's
# ctest entry "Passed").
#
# With CI=true, or with --sanitize, it then also
# - builds the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
#   in build-asan/ and runs it: the first report of either fails its test;
# - builds the fuzz harnesses with clang++ in build-fuzz/ and runs each one
#   briefly on its seeds (fuzz/corpus/).
# Both ways every build treats warnings as errors. Under CI a skipped test
# fails the run instead of being listed: a green CI hides no test that did not run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
build="${VELMORA_BUILD_DIR:-$here/build}"
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"

checked=false
[ "${CI:-}" = "true" ] && checked=true
for arg in "$@"; do
  case "$arg" in
    --sanitize) checked=true ;;
    *) echo "Uso: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
$checked && export VELMORA_WERROR=ON

# Runs the tests of one build folder; its skips are listed at the end, and a
# failure is said there too, in the run's last line.
skip_lists=()
failed=""
run_tests() {
  local dir=$1
  rm -f "$dir/skipped-tests.txt"
  skip_lists+=("$dir/skipped-tests.txt")
  local rc=0
  (cd "$dir" && ctest --output-on-failure -j"$jobs") || rc=$?
  [ "$rc" -eq 0 ] && return 0
  failed="Alcuni test di $(basename "$dir") non sono passati: sono elencati qui sopra, dopo «The following tests FAILED»."
  return "$rc"
}
list_skips() {
  [ "${CI:-}" != "true" ] && [ ${#skip_lists[@]} -gt 0 ] || return 0
  local list any=false
  echo "== Test saltati"
  for list in "${skip_lists[@]}"; do
    if [ -s "$list" ]; then
      any=true
      sort "$list" | sed "s|^|  $(basename "$(dirname "$list")")/|"
    fi
  done
  $any || echo "  nessuno"
}
at_exit() {
  list_skips
  [ -z "$failed" ] || echo "$failed"
}
trap at_exit EXIT

"$here/scripts/setup.sh" --tests
export QT_QPA_PLATFORM=offscreen
echo "== Test (compilati in ${SECONDS} s)"
run_tests "$build"

$checked || exit 0

echo "== Di nuovo tutti i test, con AddressSanitizer e UndefinedBehaviorSanitizer (build-asan/)"
# Unoptimised: it builds in 60% of the time -O2 takes, the tests run as fast
# to a second, and the reports' stacks keep every frame; without NDEBUG every
# assert() is checked too.
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g" \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_WERROR=ON >/dev/null
cmake --build "$here/build-asan" -j"$jobs"
echo "== Test con i sanitizer (${SECONDS} s finora)"
run_tests "$here/build-asan"

echo "== Ogni fuzzer per pochi secondi sui suoi input di partenza (build-fuzz/, clang++)"
# clang with libFuzzer and its sanitizer runtimes, and the symbolizer that
# names the lines of a crash: only this pass needs them.
install_missing clang libclang-rt-dev llvm
cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_FUZZ_SECONDS=10 \
  -DVELMORA_WERROR=ON >/dev/null
cmake --build "$here/build-fuzz" --target fuzzers -j"$jobs"
echo "== Esecuzione dei fuzzer (${SECONDS} s finora)"
run_tests "$here/build-fuzz"
