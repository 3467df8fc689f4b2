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
  qt6-svg-dev qt6-image-formats-plugins libgl-dev
  libboost-dev libboost-date-time-dev
  libudev-dev umockdev libumockdev-dev clang libclang-rt-dev
  fonts-dejavu-core ccache
  desktop-file-utils appstream lintian groff-base man-db
  libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev postgresql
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

# A throw-away PostgreSQL server for the history tests: a cluster in a
# temporary folder, reached through a socket there only. PostgreSQL refuses
# to run as root, so root runs it as the user the package creates. Sets
# KALVEX_TEST_POSTGRES to its connection string; kalvex_stop_test_postgres
# removes it again. Without the server's programs it does nothing.
kalvex_start_test_postgres() {
  local bin
  bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "No PostgreSQL server programs: the history tests use SQLite only."
    return 0
  fi
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    as=(runuser -u postgres --)
  fi
  KALVEX_TEST_POSTGRES_DIR="$(mktemp -d /tmp/kalvex-postgres.XXXXXX)"
  chmod 755 "$KALVEX_TEST_POSTGRES_DIR"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$KALVEX_TEST_POSTGRES_DIR"
  fi
  local port=$((20000 + RANDOM % 20000))
  "${as[@]}" "$bin/initdb" -D "$KALVEX_TEST_POSTGRES_DIR/data" -A trust -U kalvex --no-sync -E UTF8 \
    > "$KALVEX_TEST_POSTGRES_DIR/initdb.log" 2>&1 || { cat "$KALVEX_TEST_POSTGRES_DIR/initdb.log"; return 1; }
  "${as[@]}" "$bin/pg_ctl" -D "$KALVEX_TEST_POSTGRES_DIR/data" -l "$KALVEX_TEST_POSTGRES_DIR/server.log" -w \
    -o "-k $KALVEX_TEST_POSTGRES_DIR -p $port -c listen_addresses= -c fsync=off -c max_connections=50" start \
    > /dev/null || { cat "$KALVEX_TEST_POSTGRES_DIR/server.log"; return 1; }
  KALVEX_TEST_POSTGRES_STOP=("${as[@]}" "$bin/pg_ctl" -D "$KALVEX_TEST_POSTGRES_DIR/data" -m immediate -w stop)
  export KALVEX_TEST_POSTGRES="host=$KALVEX_TEST_POSTGRES_DIR port=$port user=kalvex dbname=postgres"
  echo "PostgreSQL for the history tests: $KALVEX_TEST_POSTGRES"
}

kalvex_stop_test_postgres() {
  if [ -n "${KALVEX_TEST_POSTGRES_DIR:-}" ]; then
    "${KALVEX_TEST_POSTGRES_STOP[@]}" > /dev/null 2>&1 || true
    rm -rf "$KALVEX_TEST_POSTGRES_DIR"
    unset KALVEX_TEST_POSTGRES KALVEX_TEST_POSTGRES_DIR
  fi
}
