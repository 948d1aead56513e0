#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command from a clean copy of this repository inside a brand-new
# minimal Debian 12 root (minbase, plus git and certificates): what a
# newcomer's machine does with the README's commands. Only what is committed
# takes part, as on a fresh clone.
#
#   bash .ci/fresh-root.sh [COMMAND...]        default: bash test.sh
#
# With TIZBIN_CI_OUT set to a folder of this machine, that folder is /out
# inside the root: what a command leaves there (a package, screenshots)
# outlives the root.
#
# Needs root (or sudo) and the network to the Debian archive. The base root is
# made once with mmdebstrap and kept as a tarball in TIZBIN_CI_CACHE
# (default /var/tmp/tizbin-ci); every run unpacks a new copy and removes it.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=TIZBIN_CI_CACHE,TIZBIN_CI_OUT,CI bash "$0" "$@"
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
cmd=${*:-bash test.sh}
cache=${TIZBIN_CI_CACHE:-/var/tmp/tizbin-ci}
base="$cache/bookworm-minbase.tar"
mkdir -p "$cache"

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap >/dev/null
fi
if [ ! -s "$base" ]; then
  echo "fresh-root: making the Debian 12 base (once)" >&2
  # The name must end in .tar: mmdebstrap picks its output format from it.
  mmdebstrap --quiet --variant=minbase --include=git,ca-certificates bookworm "$cache/base.part.tar"
  mv "$cache/base.part.tar" "$base"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
cleanup() {
  for m in out dev sys proc; do umount -R -l "$root/$m" 2>/dev/null || true; done
  # /out is this machine's folder: never removed with the root.
  if ! mountpoint -q "$root/out" 2>/dev/null; then
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

tar -xf "$base" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
if [ -n "${TIZBIN_CI_OUT:-}" ]; then
  mkdir -p "$TIZBIN_CI_OUT" "$root/out"
  mount --bind "$TIZBIN_CI_OUT" "$root/out"
fi

if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
  git clone -q "$repo" "$root/project"
else
  cp -a "$repo" "$root/project"
fi

echo "fresh-root: running '$cmd' in a new Debian 12 root" >&2
start=$(date +%s)
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  CI="${CI:-true}" LANG=C.UTF-8 bash -c "cd /project && $cmd" </dev/null || status=$?
echo "fresh-root: finished with status $status in $(( $(date +%s) - start )) s" >&2
exit "$status"
