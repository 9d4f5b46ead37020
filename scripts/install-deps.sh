#!/usr/bin/env bash
# Installs every system package the game, its tools and its tests need (Debian).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh needs root to install packages, and sudo is not installed." >&2
    echo "Run it as root instead:  su -c 'bash $0'" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt or dpkg run (an unattended upgrade, say) to let go of its lock.
APT_WAIT=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${APT_WAIT[@]}" update -q
$SUDO apt-get "${APT_WAIT[@]}" install -y -q --no-install-recommends \
  cmake ninja-build pkg-config g++ make git ca-certificates ccache \
  libboost-dev libtinyxml-dev zlib1g-dev libyajl-dev \
  libopenal-dev libopenal1 libgles-dev libegl-dev libgles1 libegl1 libegl-mesa0 libgl1-mesa-dri \
  libsdl2-dev libsndfile1-dev libmpg123-dev libcurl4-openssl-dev libpng-dev libfreetype-dev \
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev \
  fonts-dejavu-core xdg-utils xvfb xauth xfonts-base openssl \
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpolyclipping-dev \
  clang libclang-rt-14-dev clang-format lld
