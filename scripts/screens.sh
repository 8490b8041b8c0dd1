#!/usr/bin/env bash
# Writes docs/screens/: the menu, a level in play and the win popup at three screen shapes (a 9:19.5 phone,
# a 3:4 tablet, a notched 9:16 phone), in five languages, as one contact sheet per language.
# Usage: bash scripts/screens.sh [build/release/pelvoran]; needs Pillow (Debian: python3-pil).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/pelvoran}
# Debian's python3 has python3-pil; a python3 earlier on the PATH may not.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
out=docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$out"

echo '{"device":{"safeArea":[0,0,540,880]}}' > "$work/notch.json"
echo '{}' > "$work/none.json"
"$py" - "$work" <<'PY'
import json, sys
work = sys.argv[1]
for n in (1, 3):
    level = json.load(open("data/levels/normal/%03d.json" % n))
    json.dump(level["solutions"][0], open("%s/solution%d.json" % (work, n), "w"))
PY

shapes=("tall 443x960 none" "tablet 720x960 none" "notch 540x960 notch")
languages=("0 zh-Hans" "3 hi" "5 km" "2 ja" "11 en")
for l in "${languages[@]}"; do
  set -- $l; lang=$1; tag=$2
  for s in "${shapes[@]}"; do
    set -- $s; shape=$1; size=$2; settings="$work/$3.json"
    for screen in menu play win; do
      profile="$work/p-$tag-$shape-$screen"
      "$bin" profile --profile "$profile" set Language --int "$lang" > /dev/null
      case $screen in
        menu) args=(--max-seconds 3) ;;
        play) args=(--start-level normal:3 --script "$work/solution3.json" --max-seconds 3.2) ;;
        win) args=(--start-level normal:1 --script "$work/solution1.json" --max-seconds 10.5) ;;
      esac
      "$bin" --headless --log-level off --profile "$profile" --size "$size" --settings "$settings" "${args[@]}" \
        --screenshot "$work/$tag-$shape-$screen.png" > /dev/null
    done
  done
  "$py" - "$work" "$tag" "$out/$tag.png" <<'PY'
import sys
from PIL import Image
work, tag, dest = sys.argv[1:]
rows = []
for shape in ("tall", "tablet", "notch"):
    rows.append([Image.open("%s/%s-%s-%s.png" % (work, tag, shape, s)).convert("RGB") for s in ("menu", "play", "win")])
scale = 0.5
gap = 12
w = max(sum(int(i.width * scale) for i in r) + gap * 2 for r in rows)
h = sum(int(max(i.height for i in r) * scale) for r in rows) + gap * 2
sheet = Image.new("RGB", (w, h), (40, 44, 52))
y = 0
for r in rows:
    x = 0
    for i in r:
        sheet.paste(i.resize((int(i.width * scale), int(i.height * scale)), Image.LANCZOS), (x, y))
        x += int(i.width * scale) + gap
    y += int(max(i.height for i in r) * scale) + gap
sheet.save(dest, optimize=True)
PY
  echo "screens: $out/$tag.png"
done
