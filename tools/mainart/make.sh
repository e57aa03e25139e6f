#!/usr/bin/env bash
# Remakes the main screen's pictures under data/images (main1, diagram1, btn_world/BTN-*):
#   tools/mainart/make.sh
# Needs Debian's python3-pil, fonts-dejavu-core and fonts-dejavu-extra (installed here when missing). The build and the tests never run this.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
need=()
for p in python3-pil fonts-dejavu-core fonts-dejavu-extra; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
/usr/bin/python3 "$here/make_main.py"
