#!/usr/bin/env bash
# Installs what the browser build needs, only when something is missing: Debian's emscripten,
# Chromium for the smoke test, the font subsetter, and a deb-src entry for the machine's own
# release so the libraries' source packages can be fetched. Exit code 3 means the toolchain
# cannot be had on this machine (callers skip the web build with a clear line).
set -euo pipefail
packages=(emscripten chromium python3-fonttools nodejs npm node-acorn dpkg-dev cmake make xz-utils gzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs from another repository already brings npm with it.
if command -v npm >/dev/null; then
  missing=("${missing[@]/npm}")
fi
read -r -a missing <<<"${missing[*]:-}"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# Builds of other clones on the machine may run apt at the same moment; they take turns.
apt_run() { flock "${TMPDIR:-/tmp}/shardwick-apt.lock" "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@"; }
export DEBIAN_FRONTEND=noninteractive

# The source packages come from the same release as the binary ones.
has_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
updated=0
if ! has_src; then
  list=/etc/apt/sources.list.d/shardwick-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: the release's own entry, as deb-src. The security archive is left out: its
    # sources are not served everywhere the binaries are, and one failed fetch fails them all.
    awk 'BEGIN{RS=""; ORS="\n\n"} /URIs:/ && !/security/' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' | "${sudo_cmd[@]}" tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/shardwick-src.list >/dev/null
  fi
  apt_run update -qq || true
  updated=1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "web-setup: installing ${missing[*]}"
  [ $updated -eq 1 ] || apt_run update -qq || true
  if ! apt_run install -y --no-install-recommends "${missing[@]}"; then
    echo "web-setup: the web toolchain cannot be installed here" >&2
    exit 3
  fi
fi
command -v emcc >/dev/null || [ -x /usr/share/emscripten/emcc ] || { echo "web-setup: emcc not found" >&2; exit 3; }
exit 0
