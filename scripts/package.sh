#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: build-package/tizbin_<version>_<architecture>.deb, installed with
#   sudo apt install ./build-package/tizbin_*.deb
# A release build of the program and of what it installs only (no tests); cpack -G DEB takes the
# library dependencies from dpkg-shlibdeps and adds the fonts (CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages "${PACKAGES[@]}" dpkg-dev file
build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tizbin tizbin-drawn
rm -f "$build"/tizbin_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/tizbin_*.deb
