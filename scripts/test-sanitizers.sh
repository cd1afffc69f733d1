#!/usr/bin/env bash
# Builds the suite and the fuzz targets' replay drivers with AddressSanitizer
# and UBSan into build-asan/, then runs every test and every fuzz corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DWK_BENCH=OFF -DWK_FUZZ_REPLAY=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)"
# Leaks are checked everywhere; only those inside libdbus, which SDL loads
# for the window, are passed over (tests/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$root/build-asan" --output-on-failure -j"$(nproc)" --timeout 600
