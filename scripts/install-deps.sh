#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the program needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  # build tools
  g++ cmake ninja-build pkg-config
  # libraries
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # whether the X11 desktop composes translucent windows (the balloon's shape)
  libxcb1-dev
  # every press of a button told as it happens (X Input's raw events)
  libxcb-xinput-dev
  libxml2-dev zlib1g-dev libxlsxwriter-dev libminizip-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils xvfb xauth
  # input sent to the window on the tests' own X server (XTest), with a
  # window manager that holds clicks back as desktops do
  libxcb-xtest0-dev openbox
  # the exported workbook read back: its XML parts, and LibreOffice's view of
  # it in headless mode (about 80 MB to fetch, 15 s to install)
  unzip libreoffice-calc-nogui
  # printing to CUPS queues; the printer test runs its own CUPS daemon with a PDF queue
  libcups2-dev cups-daemon cups-client cups-filters
  # Polish texts of Qt's own dialogs
  qt6-translations-l10n
  # the system's own Polish texts of failed file operations, with the Polish
  # locale a test builds to read them
  libc-l10n locales
  # window and print fonts (metric-compatible free fonts)
  fonts-dejavu-core fonts-liberation2
  # pictures of the actions where the desktop's icon theme lacks them
  adwaita-icon-theme
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalacja brakujących pakietów: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
