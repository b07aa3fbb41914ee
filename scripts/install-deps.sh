#!/usr/bin/env bash
# Installs what Glyphsmith needs to build, run and test, from Debian's packages.
# Idempotent (scripts/apt-install.sh).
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
  poppler-utils libmagickcore-6.q16-6-extra qt6-translations-l10n libc-l10n xdotool
  python3-qgis qgis-providers-common
  openorienteering-mapper
  librsvg2-bin inkscape
  chromium
  dpkg-dev desktop-file-utils xdg-utils libfile-mimeinfo-perl shared-mime-info man-db
  acl attr libcap2-bin
)

bash "$(dirname "$0")/apt-install.sh" install-deps "${PACKAGES[@]}"
