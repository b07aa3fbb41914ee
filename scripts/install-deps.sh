#!/usr/bin/env bash
# Installs what Glyphsmith needs to build, run and test, from Debian's packages.
# Idempotent: packages already present are skipped, and the package lists are
# refreshed only when something is missing and cannot be found without it.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libgl-dev libx11-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev zip unzip python3
  xvfb x11-utils xauth
  libwmf-bin imagemagick fonts-urw-base35
  fonts-dejavu-core
  poppler-utils libmagickcore-6.q16-6-extra qt6-translations-l10n xdotool
  python3-qgis
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

echo "install-deps: installing ${missing[*]}"
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
