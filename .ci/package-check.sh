#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it. In a brand-new Debian 12 root the package is built
# (scripts/package.sh); in a second brand-new root, where nothing was ever built, it is installed
# with apt, and an ordinary user starts it under a virtual display, from the menu entry and from
# the shell, and logs in (.ci/package-try.sh). The package, lintian's report on it and the
# screenshots are left in
#
#   bash .ci/package-check.sh [OUT_DIR]      default: $TIZBIN_CI_CACHE/package-check
#
# Needs what .ci/fresh-root.sh needs: root (or sudo) and the network to the Debian archive.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${TIZBIN_CI_CACHE:-/var/tmp/tizbin-ci}
out=$(realpath -m "${1:-$cache/package-check}")
# The folder is emptied first: only one this check made (it carries the mark) or an empty one,
# never a folder someone named by mistake.
mark=.tizbin-package-check
if [ -e "$out" ] || [ -L "$out" ]; then
  if [ -L "$out" ] || [ ! -d "$out" ]; then
    echo "package-check: $out is not a folder; give a folder of its own" >&2
    exit 1
  fi
  if [ ! -f "$out/$mark" ] && [ -n "$(ls -A "$out")" ]; then
    echo "package-check: $out holds files this check did not make; give an empty or new folder" >&2
    exit 1
  fi
  rm -rf --one-file-system "$out"
fi
mkdir -p "$out"
touch "$out/$mark"
export TIZBIN_CI_OUT="$out"
bash .ci/fresh-root.sh 'bash scripts/package.sh && cp build-package/tizbin_*.deb build-package/lintian.txt /out/'
bash .ci/fresh-root.sh 'bash .ci/package-try.sh /out'
echo "package-check: passed; the package and the screenshots are in $out"
