#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config python3 libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev zlib1g-dev libfontconfig-dev libpng-dev
  libbox2d-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fontconfig xvfb xauth libcurl4-openssl-dev imagemagick
  libboost-dev libsqlite3-dev libssl-dev libpq-dev libhiredis-dev postgresql redis-server)
# The server's benchmarks also measure cpp-httplib against Beast and cross-check with wrk.
[ "${1:-}" = bench-server ] && packages+=(libcpp-httplib-dev wrk)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Builds of other clones on the machine may run apt at the same moment; they take turns.
apt_run() { flock "${TMPDIR:-/tmp}/shardwick-apt.lock" "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@"; }
apt_run update
apt_run install -y --no-install-recommends "${missing[@]}"
