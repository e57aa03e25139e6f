#!/usr/bin/env bash
# Remakes the game's world data under data/ from Natural Earth and the tables in this folder.
#   tools/worldgen/make.sh            everything
#   tools/worldgen/make.sh masks      one part: masks, maps, symbols, catalogues, sideviews
# Needs Debian's python3-pil and python3-numpy and npm's world-atlas (installed here when missing,
# into tools/worldgen/node_modules, which git ignores). The build and the tests never run this.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
need=()
for p in python3-pil python3-numpy fonts-dejavu-core; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
if [ ! -f "$here/node_modules/world-atlas/land-10m.json" ]; then
  (cd "$here" && npm install --no-save --no-package-lock --silent world-atlas@2.0.2)
fi
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(masks catalogues sideviews maps symbols)
for part in "${parts[@]}"; do
  /usr/bin/python3 "$here/make_$part.py"
done
# The catalogues ship signed: sign them again whenever they were remade (needs a build of tools/catsign).
if printf '%s\n' "${parts[@]}" | grep -qx catalogues; then
  signer=$(ls -t "$here"/../../build/*/tools/catsign/catsign 2>/dev/null | head -n 1 || true)
  if [ -n "$signer" ]; then
    "$signer" "$here"/../../data/harbors/good/good0.xml "$here"/../../data/harbors/town/town0.xml \
              "$here"/../../data/ships/ship/ship0.xml
  else
    echo "catalogues remade unsigned: build the project, then run build/<kind>/tools/catsign/catsign on them" >&2
  fi
fi
