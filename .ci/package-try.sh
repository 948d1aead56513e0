#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a brand-new Debian 12 root (.ci/package-check.sh), as root: installs the package in
# OUT_DIR as a user would, checks that nothing the program loads is missing, and has an ordinary
# user start it and log in (.ci/package-desktop.sh).
#
#   bash .ci/package-try.sh OUT_DIR
set -euo pipefail
out=$1
debs=("$out"/tizbin_*.deb)
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# Only what the package itself asks for comes in with it.
apt-get install -y -qq --no-install-recommends "${debs[0]}" >/dev/null
dpkg-query -W tizbin

# Before anything else is installed: every library of the program and of the toolkit's plugins
# it loads (the window system, sound) is there, and it answers on a terminal without a display.
qt_plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
for f in /usr/bin/tizbin "$qt_plugins"/platforms/libqxcb.so "$qt_plugins"/multimedia/*.so; do
  if ldd "$f" | grep 'not found'; then
    echo "package-try: $f misses a library" >&2
    exit 1
  fi
done
tizbin --version

# The tools of this check, after the package.
apt-get install -y -qq --no-install-recommends \
  xvfb xauth xdotool x11-utils imagemagick sqlcipher libglib2.0-bin procps >/dev/null
useradd --create-home reader
install -m 0755 .ci/package-desktop.sh /home/reader/package-desktop.sh
chmod 0777 "$out"
runuser -u reader -- env HOME=/home/reader bash /home/reader/package-desktop.sh "$out"
