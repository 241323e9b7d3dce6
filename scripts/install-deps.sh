#!/usr/bin/env bash
# Installs what Varko needs to build, run and test on Debian, when it is missing.
set -euo pipefail

packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          xvfb xauth clang libclang-rt-14-dev
          zlib1g-dev cups cups-bsd cups-client hp2xx gnuplot-nox plotutils ghostscript
          desktop-file-utils shared-mime-info libglib2.0-bin systemd)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
