#!/usr/bin/env bash
# Installs the Debian packages that building, testing, running and benchmarking taskwall need.
# Safe to run again: packages already installed are left alone and apt is not called.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-tools-dev qt6-webengine-dev libgl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libsecret-1-dev
  fonts-noto-cjk
  dbus dbus-x11 gnome-keyring
  xvfb xauth libx11-dev libxtst-dev
  clang libclang-rt-dev llvm # the checked build and the fuzz targets: sanitizer runtimes, libFuzzer, llvm-symbolizer
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
else
  apt_get=(sudo apt-get)
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
