#!/bin/sh
# Installs the Debian packages that building, running, testing and packaging
# need, and those scripts/screenshots.sh drives the windows with.
set -e
SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    build-essential cmake pkg-config \
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev \
    libsqlite3-dev libxlsxwriter-dev libgtest-dev libbenchmark-dev \
    postgresql libpq-dev \
    fonts-liberation2 fonts-dejavu-core \
    poppler-utils xvfb xauth \
    file desktop-file-utils xdotool xclip imagemagick \
    python3-openpyxl cups printer-driver-cups-pdf \
    openssh-server openssh-client sshfs fuse3 >/dev/null
