#!/usr/bin/env bash
# Installs, with apt-get, whatever Quillet needs to build, test and show Japanese text.
# Does nothing when everything is already there. Extra package names given as
# arguments are installed too (the benchmark's peers).
set -euo pipefail

# qt6-translations-l10n: Qt's own texts (folder chooser, dialog buttons) in Japanese.
# desktop-file-utils, appstream, groff-base: the tests validate the desktop entry, the
# AppStream metainfo and the man page with them. trash-cli: the tests check that other
# programs read what Quillet puts in a trash. exfatprogs, exfat-fuse: the tests mount an
# exFAT card image, as a card reader gives it. dbus-daemon: the tests start a session bus of
# their own to stand in for a file manager. libexiv2-dev: the dates photos were taken.
packages=(cmake g++ make qt6-base-dev libgl-dev fonts-noto-cjk qt6-translations-l10n
          desktop-file-utils appstream groff-base trash-cli
          exfatprogs exfat-fuse dbus-daemon libexiv2-dev "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
