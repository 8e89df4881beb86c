#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not
# installed yet (root or sudo); packages already present are left alone.
#
#   bash scripts/install-packages.sh ffmpeg time
set -euo pipefail
# One query for all of them: a package dpkg does not know is left out of
# its answer, and so counts as missing.
declare -A installed=()
while read -r package status; do
    if [ "$status" = "install ok installed" ]; then
        installed[$package]=1
    fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)
missing=()
for package in "$@"; do
    if [ -z "${installed[$package]:-}" ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock for a while.
apt_wait=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" update -q
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
