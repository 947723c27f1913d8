#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Run as root on Debian 12; safe to run again (apt-get skips what is installed).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  # links the test programs much faster than the default linker (tools/test.sh)
  lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-serialport-dev qt6-translations-l10n
  libqcustomplot-dev libqcustomplot2.1-qt6
  libsqlite3-dev sqlite3
  # libxlsxwriter's pkg-config file links zlib, which its -dev package does not pull in
  libxlsxwriter-dev zlib1g-dev
  libbenchmark-dev
  libgtest-dev
  poppler-utils
  # tests read workbooks back with a spreadsheet reader
  python3-openpyxl
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  # black-box tests: the program on Xvfb with a window manager, driven over AT-SPI
  dbus-bin dbus-daemon at-spi2-core python3-pyatspi python3-xlib openbox
)

if [ "$(id -u)" -ne 0 ]; then
  echo "tools/setup.sh must run as root (it installs Debian packages)." >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
