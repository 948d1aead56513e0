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
for f in /usr/bin/tizbin /usr/bin/tizbin-mkdata "$qt_plugins"/platforms/libqxcb.so "$qt_plugins"/multimedia/*.so; do
  if ldd "$f" | grep 'not found'; then
    echo "package-try: $f misses a library" >&2
    exit 1
  fi
done
tizbin --version
# Without a display it says so in one line and ends with status 1.
status=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY tizbin 2>&1 >/dev/null) || status=$?
echo "without a display: status $status, $err"
[ "$status" = 1 ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || exit 1

# The tools of this check, after the package.
apt-get install -y -qq --no-install-recommends \
  xvfb xauth xdotool x11-utils imagemagick sqlcipher libglib2.0-bin procps man-db >/dev/null
# The manual page as man shows it, without a complaint from the formatter.
for page in tizbin tizbin-mkdata; do
  man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man1/$page.1.gz 2>&1 >/dev/null)
  [ -z "$man_warnings" ] || { echo "package-try: man $page: $man_warnings" >&2; exit 1; }
done
man -l /usr/share/man/man1/tizbin.1.gz | sed -n 1,12p
useradd --create-home reader
install -m 0755 .ci/package-desktop.sh /home/reader/package-desktop.sh
chmod 0777 "$out"
runuser -u reader -- env HOME=/home/reader bash /home/reader/package-desktop.sh "$out"
