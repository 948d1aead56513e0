#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it. In a brand-new Debian 12 root the package is built
# (scripts/package.sh); in a second brand-new root, where nothing was ever built, it is installed
# with apt, and an ordinary user starts it under a virtual display, from the menu entry and from
# the shell, and logs in (.ci/package-try.sh). The package and the screenshots are left in
#
#   bash .ci/package-check.sh [OUT_DIR]      default: $TIZBIN_CI_CACHE/package-check
#
# Needs what .ci/fresh-root.sh needs: root (or sudo) and the network to the Debian archive.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${TIZBIN_CI_CACHE:-/var/tmp/tizbin-ci}
out=$(realpath -m "${1:-$cache/package-check}")
rm -rf "$out"
mkdir -p "$out"
export TIZBIN_CI_OUT="$out"
bash .ci/fresh-root.sh 'bash scripts/package.sh && cp build-package/tizbin_*.deb /out/'
bash .ci/fresh-root.sh 'bash .ci/package-try.sh /out'
echo "package-check: passed; the package and the screenshots are in $out"
