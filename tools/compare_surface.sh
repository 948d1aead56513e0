#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares what the exercise surface draws in this tree with what it draws
# at another commit (where this branch left main, unless told), picture by
# picture: both builds draw every exercise kind from the same text and the
# same random draws (tizbin-screenshots --exercises). The other commit is
# built in a temporary clone, with this tree's screenshot tool. Exits
# non-zero if any picture differs.
#   bash tools/compare_surface.sh [commit]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages "${PACKAGES[@]}" "${EXTRA_PACKAGES[@]}"
build_tizbin
base=${1:-$(git merge-base HEAD main)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q . "$work/base"
git -C "$work/base" checkout -q "$base"
# The other commit's own screenshot tool, when it can draw the exercises:
# this tree's tool may need windows that commit does not have.
grep -q -- '--exercises' "$work/base/tools/screenshots.cpp" 2>/dev/null ||
  cp tools/screenshots.cpp "$work/base/tools/"
cmake -S "$work/base" -B "$work/base/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/base/build" --parallel "$(nproc)" --target tizbin-screenshots tizbin-mkdata
shoot() { xvfb-run -a -s "-screen 0 1920x1080x24" "$1" "$2" --exercises >/dev/null; }
shoot "$work/base/build/tizbin-screenshots" "$work/before"
shoot build/tizbin-screenshots "$work/after"
# TIZBIN_COMPARE_KEEP=DIR keeps both sets of pictures there.
if [ -n "${TIZBIN_COMPARE_KEEP:-}" ]; then
  mkdir -p "$TIZBIN_COMPARE_KEEP"
  cp -r "$work/before" "$work/after" "$TIZBIN_COMPARE_KEEP/"
fi
status=0
for after in "$work"/after/*.png; do
  name=$(basename "$after")
  if [ ! -e "$work/before/$name" ]; then
    printf '%-40s not drawn at %s\n' "$name" "$base"
    continue
  fi
  differ=$(compare -metric AE "$work/before/$name" "$after" null: 2>&1 || true)
  printf '%-40s %s pixels differ\n' "$name" "$differ"
  [ "$differ" = "0" ] || status=1
done
exit $status
