#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as Debian does, from debian/: the source package (dpkg-source -b) and
# the binary package (dpkg-buildpackage -us -uc -b, with Debian's hardening flags), both from a
# clean copy of the repository's files in build-package/tizbin-<version>. Then lintian --pedantic
# checks both; an error or a warning fails the build (what is left is explained in
# packaging/README.md). Leaves build-package/tizbin_<version>_<architecture>.deb, installed with
#   sudo apt install ./build-package/tizbin_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages "${PACKAGES[@]}" debhelper dpkg-dev lintian
out=build-package
version=$(dpkg-parsechangelog -S Version)
src="$out/tizbin-$version"
rm -rf "$out"
mkdir -p "$src"
# The files of a clean clone (what git knows, and new files not ignored), never a build folder.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp -a --parents -t "$src"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$src"
fi
(cd "$out" && dpkg-source --build "tizbin-$version")
(cd "$src" && dpkg-buildpackage -us -uc -b)
lintian --pedantic --display-info --fail-on error,warning \
  "$out/tizbin_${version}_"*.deb "$out/tizbin_$version.dsc" | tee "$out/lintian.txt"
ls "$out"/tizbin_*.deb
