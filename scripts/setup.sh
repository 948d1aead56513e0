#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh and test.sh: install what is missing, configure, build, lay out the data folder.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev libgl-dev
  libsqlcipher-dev sqlcipher libpq-dev
  libpoppler-qt6-dev libzip-dev
  fonts-farsiweb fonts-noto-core fonts-dejavu-core
  qt6-translations-l10n
)
# The tests also check the installed tree: the desktop's validators of the menu entry and the
# AppStream metadata, man for the manual page, and the Debian package's tools (dpkg-shlibdeps,
# dpkg-parsechangelog).
# The class server's tests start a PostgreSQL 15 server of their own.
TEST_PACKAGES=(desktop-file-utils appstream man-db dpkg-dev postgresql-15)
# Only needed for the screenshot tool and for looking at the program on a headless machine
# (poppler-utils turns the pages of the progress report into pictures).
EXTRA_PACKAGES=(xvfb xauth imagemagick poppler-utils)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  # shellcheck disable=SC2086
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

build_tizbin() {
  local root build_type
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build_type=${TIZBIN_BUILD_TYPE:-RelWithDebInfo}
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DTIZBIN_WERROR="$werror" >/dev/null
  cmake --build "$root/build" --parallel "$(nproc)"
  # The data folder beside the executable; an existing database keeps its users.
  "$root/build/tizbin-mkdata" "$root/content" "$root/build"
}
