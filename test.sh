#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite without a display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_tizbin
# The program must build with clang as well as with GCC: CI builds it once
# more with clang (warnings are errors there too); TIZBIN_CLANG=1 does it here.
if [ "${CI:-}" = "true" ] || [ -n "${TIZBIN_CLANG:-}" ]; then
  install_packages clang
  cmake --preset clang >/dev/null
  cmake --build --preset clang --parallel "$(nproc)"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 300 "$@"
