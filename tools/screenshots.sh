#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes the README's screenshots at 1920x1080 on a virtual display.
#   bash tools/screenshots.sh               the windows
#   bash tools/screenshots.sh --exercises   every exercise kind (exercise-*.png)
#   bash tools/screenshots.sh --scaled      the surface at 150 %, where the area is drawn smaller
#                                           (scaled-*.png)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_packages "${PACKAGES[@]}" "${EXTRA_PACKAGES[@]}"
build_tizbin
# 150 %: the screen is 1280 x 720 in logical pixels, smaller than the exercise area.
if [[ "${1:-}" == --scaled ]]; then
    export QT_SCALE_FACTOR=1.5
fi
xvfb-run -a -s "-screen 0 1920x1080x24" build/tizbin-screenshots docs/screenshots "$@"
# The progress report's two pages, as the README shows them.
if [ -f docs/screenshots/progress-report.pdf ]; then
  pdftoppm -png -r 72 docs/screenshots/progress-report.pdf docs/screenshots/progress-report
  rm docs/screenshots/progress-report.pdf
fi
