#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# As an ordinary user with an installed package (.ci/package-try.sh): starts the program under a
# virtual display from its menu entry, logs in as a new user, checks the window's class and the
# database in the user's data folder, ends it; then starts it from the shell and logs in again.
# Screenshots go to OUT_DIR.
#
#   bash package-desktop.sh OUT_DIR
set -euo pipefail
out=$1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
id=io.github.tizbin.Tizbin
entry=/usr/share/applications/$id.desktop
media=$HOME/.local/share/tizbin/Media

fail() { echo "package-desktop: $*" >&2; exit 1; }
shot() { import -window root "$out/$1.png"; echo "screenshot: $out/$1.png"; }
# The id of the visible window whose title contains $1, waiting up to a minute for it.
window() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Keys go to the window under the pointer: there is no window manager to give the focus.
keys() { local w=$1; shift; xdotool mousemove --window "$w" 40 40 sleep 0.3 "$@"; }
# Whether the process $1 has ended, waiting up to 30 seconds. By its id: a program of the same name
# may run elsewhere on the machine, and /proc here shows every process of the machine.
ended() { timeout 30 bash -c "while [ -e /proc/$1 ]; do sleep 0.2; done"; }
users() { printf "PRAGMA key='630915';\nSELECT UserName FROM Users_;\n" | sqlcipher "$media/Acc.bnk"; }

[ ! -e "$media" ] || fail "a data folder is there before the first start"

# 1. From the menu entry, as the desktop starts it.
gio launch "$entry" 2>/dev/null &
login=$(window 'ورود به برنامه') || fail "no login window after starting from the menu entry"
# The desktop started it, so its id comes from its window.
pid=$(xdotool getwindowpid "$login")
[ "$(cat /proc/"$pid"/comm)" = tizbin ] || fail "the login window belongs to $(cat /proc/"$pid"/comm)"
shot 1-login
[ -f "$media/Acc.bnk" ] || fail "no database in $media"
# The user's data is theirs alone.
modes=$(stat -c '%a %n' "$HOME/.local/share/tizbin" "$media" "$media/Acc.bnk" "$media/text/Text1.txt")
echo "$modes"
[ "$(echo "$modes" | cut -d' ' -f1 | tr '\n' ' ')" = '700 700 600 600 ' ] ||
  fail "the data folder is readable by others"
# A Latin keyboard types Persian letters in the name box: lvdl is «مریم».
keys "$login" type --delay 80 'lvdl'
shot 2-user-typed
keys "$login" key Return
confirm=$(window 'تایید') || fail "no question whether to make the new user"
shot 3-new-user
keys "$confirm" key Return
main=$(window 'صفحه اصلی') || fail "no main menu after logging in"
shot 4-main-menu
class=$(xprop -id "$main" WM_CLASS | sed 's/.*= //')
echo "main window WM_CLASS: $class; menu entry: StartupWMClass=$(sed -n 's/^StartupWMClass=//p' "$entry")"
[ "$class" = '"tizbin", "tizbin"' ] || fail "WM_CLASS is $class"
name=$(users)
[ "$name" = 'مریم' ] || fail "the database holds the users '$name', not the new user"
echo "user in $media/Acc.bnk: $name"
keys "$main" key Escape
ended "$pid" || fail "the program did not end on Esc in the main menu"

# 2. From the shell, the next day: the user is there and logs in.
tizbin &
pid=$!
login=$(window 'ورود به برنامه') || fail "no login window after starting from the shell"
keys "$login" type --delay 80 'lvdl'
shot 5-login-again
keys "$login" key Return
main=$(window 'صفحه اصلی') || fail "the user could not log in again"
shot 6-main-menu-again
[ "$(users)" = "$name" ] || fail "the users changed: $(users)"
keys "$main" key Escape
wait "$pid" || fail "the program ended with status $?"
ls -l "$media"
echo "package-desktop: passed"
