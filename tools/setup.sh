#!/usr/bin/env bash
# Installs the Debian packages the game, its content tools and its tests need.
# Only missing packages are installed; apt-get runs through sudo when not root.
set -euo pipefail

PACKAGES=(
    # build
    cmake ninja-build pkg-config g++ clang ccache
    libsdl2-dev libgl1-mesa-dev libfreetype-dev libpng-dev zlib1g-dev libjpeg-dev libexpat1-dev
    libvorbis-dev liblua5.1-0-dev
    # tests and benchmarks
    libgtest-dev libbenchmark-dev libclang-rt-14-dev xvfb xauth libgl1-mesa-dri valgrind xdotool
    # screenshots of the real window in the play-through test
    imagemagick
    # installing and packaging: the desktop entry and metainfo checks, the package's dependencies
    desktop-file-utils appstream dpkg-dev lintian
    # content tools
    librsvg2-bin sox libsox-fmt-base vorbis-tools python3
    # test fixtures (JPEG pictures are made with cjpeg)
    libjpeg-turbo-progs
    # content pipeline (digits drawn through fontconfig; the display font; the splash's maker name)
    fontconfig fonts-kaushanscript fonts-averia-serif-gwf
    # fonts copied into the data folder
    fonts-isabella fonts-vollkorn fonts-averia-sans-gwf fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
    [[ $p == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=()
    if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
