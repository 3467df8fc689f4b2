# Shared by scripts/run and scripts/test: install what is missing, then build.
# Sourced, not run; KALVEX_BUILD_DIR and KALVEX_BUILD_TYPE may be set before.

set -euo pipefail

KALVEX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KALVEX_BUILD_DIR="${KALVEX_BUILD_DIR:-$KALVEX_ROOT/build}"
KALVEX_BUILD_TYPE="${KALVEX_BUILD_TYPE:-Release}"

# Debian 12 packages the build and the tests need.
KALVEX_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libqt6svg6-dev qt6-image-formats-plugins libgl-dev
  libboost-dev libboost-date-time-dev
  libudev-dev umockdev libumockdev-dev clang libclang-rt-dev
  fonts-dejavu-core ccache
  desktop-file-utils appstream
)

kalvex_install_packages() {
  local missing=()
  local package
  for package in "${KALVEX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

kalvex_build() {
  # ccache keeps rebuilds and the second (sanitizer) configuration short;
  # the base folder makes its entries valid for any clone of the project.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KALVEX_ROOT}"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$KALVEX_ROOT" -B "$KALVEX_BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE="$KALVEX_BUILD_TYPE" "${launcher[@]}" "$@"
  cmake --build "$KALVEX_BUILD_DIR" --parallel "$(nproc)"
}
