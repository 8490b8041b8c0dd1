#!/usr/bin/env bash
# Builds the Debian package from a build folder (default build/release), installs it with apt-get, checks
# the installed game runs from the PATH and is in the desktop menu, then removes it again.
# Needs root (or sudo) because it installs the package on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
if dpkg-query -W -f='${Status}' pelvoran 2>/dev/null | grep -q "install ok installed"; then
  echo "check_deb: a pelvoran package is already installed; not touching it" >&2
  exit 1
fi

rm -f "$build"/pelvoran_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/pelvoran_*.deb)
echo "check_deb: built $deb, depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "check_deb: no library dependencies declared" >&2; exit 1; }

remove() { "${sudo_cmd[@]}" apt-get remove -y -q pelvoran >/dev/null || true; }
trap remove EXIT
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "./$deb"

app_id=$(dpkg -L pelvoran | sed -n 's|^/usr/share/applications/\(.*\)\.desktop$|\1|p')
[ -n "$app_id" ] || { echo "check_deb: the package has no desktop entry" >&2; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "/usr/share/applications/$app_id.desktop"
fi
profile=$(mktemp -d)
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy pelvoran --headless --max-seconds 2 --profile "$profile" \
  2>"$profile/log" >"$profile/events") || { cat "$profile/log" >&2; exit 1; }
grep -q "game data: /usr/share/pelvoran" "$profile/log" || { cat "$profile/log" >&2; exit 1; }
grep -q '"kind":"scene_loaded"' "$profile/events"
rm -rf "$profile"
echo "check_deb: $deb installs, runs from the PATH and is in the menu as $app_id"
