#!/usr/bin/python3
"""Cuts the browser build's fonts down to the characters the game can show.

The characters are every one found in the text files under --texts (the localisation table, the
data tables and the game's sources, where its own texts live) plus printable ASCII. DejaVu Sans
(regular and bold) covers Latin and Cyrillic; WenQuanYi Micro Hei covers Chinese and Japanese.
Output: ui.ttf, ui-bold.ttf and cjk.ttf in --out.
"""
import argparse
import os
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FONTS = [
    ("ui.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", None),
    ("ui-bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", None),
    ("cjk.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0),
]
TEXT_SUFFIXES = (".csv", ".cpp", ".h", ".txt", ".json")


def characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= set("\u00a0\u2026\u00d7\u2022\u00b7\u3000\ufffd")
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars |= set(f.read())
    return {c for c in chars if ord(c) >= 0x20}


def cut(source, number, keep, out):
    if number is None:
        font = TTFont(source)
    else:
        font = TTCollection(source).fonts[number]
    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in keep])
    sub.subset(font)
    font.save(out)


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are never drawn
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--texts", nargs="+", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    chars = characters(args.texts)
    cjk = {c for c in chars if ord(c) >= 0x2E80}
    for name, source, number in FONTS:
        if not os.path.exists(source):
            sys.exit(f"subset_fonts: {source} is missing (tools/install-deps.sh installs it)")
        keep = chars if name != "cjk.ttf" else cjk | {chr(c) for c in range(0x20, 0x7F)}
        cut(source, number, keep, os.path.join(args.out, name))
    sizes = ", ".join(
        f"{n} {os.path.getsize(os.path.join(args.out, n)) // 1024} KB" for n, _, _ in FONTS)
    print(f"subset_fonts: {len(chars)} characters ({len(cjk)} CJK): {sizes}")


if __name__ == "__main__":
    main()
