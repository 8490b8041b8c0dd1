#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its texts use, for the web build's package.

    subset_fonts.py OUT_DIR DATA_DIR SRC_DIR FONT_DIR...

Every face the font settings look for (platform/render/font_settings.cpp) is written under the same file
name, a collection with the same face indices, so the fallback chains resolve as on the desktop. The
characters are those of every text under the data folder and the sources, plus printable ASCII.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FACES = [
    "NotoSans-Regular.ttf",
    "DejaVuSans.ttf",
    "NotoSansDevanagari-Regular.ttf",
    "NotoSansKhmer-Regular.ttf",
    "NotoSansThai-Regular.ttf",
    "NotoSansCJK-Regular.ttc",
]


def used_text(data_dir, src_dir):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    files = [p for p in pathlib.Path(data_dir).rglob("*.json")]
    files += [p for p in pathlib.Path(src_dir).rglob("*") if p.suffix in (".cpp", ".h")]
    for p in files:
        chars.update(p.read_text(encoding="utf-8", errors="ignore"))
    return "".join(sorted(c for c in chars if c.isprintable() or c in "\u00a0\u200b\u200c\u200d"))


def options():
    o = subset.Options()
    o.layout_features = ["*"]  # shaping (Devanagari, Khmer, Thai) needs the lookups
    o.name_IDs = ["*"]
    o.notdef_outline = True
    o.hinting = False
    o.glyph_names = False
    return o


def subset_face(font, text):
    s = subset.Subsetter(options())
    s.populate(text=text)
    s.subset(font)
    return font


def main():
    out, data_dir, src_dir, *font_dirs = sys.argv[1:]
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    text = used_text(data_dir, src_dir)
    for name in FACES:
        found = next((pathlib.Path(d) / name for d in font_dirs if (pathlib.Path(d) / name).exists()), None)
        if found is None:
            print(f"subset_fonts: {name} not found; the fallback chain skips it", file=sys.stderr)
            continue
        if name.endswith(".ttc"):
            collection = TTCollection(str(found))
            collection.fonts = [subset_face(f, text) for f in collection.fonts]
            collection.save(str(out / name), shareTables=True)
        else:
            subset_face(TTFont(str(found)), text).save(str(out / name))
        print(f"subset_fonts: {name}: {found.stat().st_size} -> {(out / name).stat().st_size} bytes")


if __name__ == "__main__":
    main()
