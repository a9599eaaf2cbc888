#!/usr/bin/env python3
"""Writes the button pictures of ui/pictures/png as C++ arrays of pixels for the Windows
program, which makes them into bitmaps without a PNG decoder of its own.

    embed_pictures.py --pictures ui/pictures/png --out button_pictures.h

Each picture becomes premultiplied BGRA pixels, top row first, the layout a 32-bit DIB
section of negative height takes; the buttons are in the order of demo::Button.
"""

import argparse
from pathlib import Path

from PIL import Image

STEMS = ["start", "next", "stop", "auto", "pause"]  # the order of demo::Button
SIDES = [24, 48]


def pixels(path, side):
    image = Image.open(path).convert("RGBA")
    if image.size != (side, side):
        raise SystemExit("%s: expected %d x %d pixels, found %d x %d"
                         % (path, side, side, *image.size))
    words = []
    for red, green, blue, alpha in image.getdata():
        def pre(c):
            return (c * alpha + 127) // 255
        words.append((alpha << 24) | (pre(red) << 16) | (pre(green) << 8) | pre(blue))
    return words


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pictures", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    lines = ["// Written by win/embed_pictures.py from ui/pictures/png; do not edit.",
             "#pragma once", "", "#include <cstdint>", "", "namespace pictures {", ""]
    for side in SIDES:
        lines.append("inline constexpr std::uint32_t kButtons%d[%d][%d] = {"
                     % (side, len(STEMS), side * side))
        for stem in STEMS:
            words = pixels(args.pictures / ("%s-%d.png" % (stem, side)), side)
            lines.append("    {  // %s" % stem)
            for at in range(0, len(words), 8):
                lines.append("        " + " ".join("0x%08x," % w for w in words[at:at + 8]))
            lines.append("    },")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace pictures")
    args.out.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
