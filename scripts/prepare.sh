#!/usr/bin/env bash
# Installs what the build needs (Debian packages, as root) when it is missing, then configures and
# builds Resmora in ./build. Sourced by run.sh and test.sh: EXTRA_PACKAGES adds packages to the
# list, BUILD_TARGETS limits the build to those targets; RESMORA_CMAKE_ARGS holds options for
# cmake (split at spaces, e.g. RESMORA_CMAKE_ARGS="-DRESMORA_BUILD_BENCH=OFF").
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RESMORA_BUILD_DIR:-$ROOT/build}"

# What building and running the program needs.
PACKAGES=(cmake g++ make qt6-base-dev libgl-dev fonts-liberation fonts-dejavu-core qt6-webengine-dev qt6-pdf-dev
          libhunspell-dev hunspell-en-gb hunspell-en-us libkainjow-mustache-dev libfontconfig-dev libxcb1-dev ${EXTRA_PACKAGES[@]+"${EXTRA_PACKAGES[@]}"})

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A Release build, as the Debian package is built (cmake/hardening.cmake): the tests run the program
# that the package holds, and the package check makes the packages from this build instead of
# compiling the program once more.
# shellcheck disable=SC2086 # the options are a list of words
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release ${RESMORA_CMAKE_ARGS:-} >/dev/null
# shellcheck disable=SC2086 # the targets are a list of words
cmake --build "$BUILD" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
