#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test headless.
#
# With CI=true, or with --sanitize, it then also
# - builds the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
#   in build-asan/ and runs it: the first report of either fails its test;
# - builds the fuzz harnesses with clang++ in build-fuzz/ and runs each one
#   briefly on its seeds (fuzz/corpus/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

checked=false
[ "${CI:-}" = "true" ] && checked=true
for arg in "$@"; do
  case "$arg" in
    --sanitize) checked=true ;;
    *) echo "Uso: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

"$here/scripts/setup.sh" --tests
export QT_QPA_PLATFORM=offscreen
echo "== Tests (built in ${SECONDS}s)"
(cd "${VELMORA_BUILD_DIR:-$here/build}" && ctest --output-on-failure -j"$jobs")

$checked || exit 0

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

echo "== The suite again, with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
# Unoptimised: it builds in 60% of the time -O2 takes, the tests run as fast
# to a second, and the reports' stacks keep every frame; without NDEBUG every
# assert() is checked too.
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g" \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_WERROR=$werror >/dev/null
cmake --build "$here/build-asan" -j"$jobs"
echo "== Sanitized tests (${SECONDS}s so far)"
(cd "$here/build-asan" && ctest --output-on-failure -j"$jobs")

echo "== Each fuzz harness briefly on its seeds (build-fuzz/, clang++)"
cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_FUZZ_SECONDS=10 >/dev/null
cmake --build "$here/build-fuzz" --target fuzzers -j"$jobs"
echo "== Fuzz runs (${SECONDS}s so far)"
(cd "$here/build-fuzz" && ctest --output-on-failure -j"$jobs")
