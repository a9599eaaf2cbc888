#!/usr/bin/python3
"""The screenshot tests' PNG reader against what optipng makes of a picture: a palette of
1, 2, 4 or 8 bits, grey or RGB, whichever the picture's colours lead it to, with rows that
end inside a byte, and the row filters it picks. The window's picture is judged by this
reader, so a picture optipng stores in another form must read back as the same pixels.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_screenshot import Checks, Shot  # noqa: E402


def picture(width, height, colour):
    return Shot.of(width, height,
                   b"".join(bytes(colour(x, y)) for y in range(height) for x in range(width)))


# name, width, height, the colour at (x, y)
CASES = [
    ("two colours", 203, 37, lambda x, y: (255, 255, 0) if (x // 5 + y // 3) % 2 else (0, 0, 128)),
    ("four colours", 201, 39, lambda x, y: [(255, 251, 240), (0, 0, 255), (128, 0, 0),
                                            (255, 200, 150)][(x // 4 + y // 5) % 4]),
    ("sixteen colours", 205, 35, lambda x, y: ((x // 13) * 16 % 256, 40, 200)),
    ("two hundred colours", 199, 41, lambda x, y: (x % 200, 255 - x % 200, 7)),
    ("grey ramp", 207, 33, lambda x, y: ((x // 16) * 17,) * 3),
    ("small grey ramp", 17, 6, lambda x, y: ((x * 15) % 256,) * 3),
    ("black and white", 197, 31,
     lambda x, y: (255, 255, 255) if (x // 7 + y // 7) % 2 else (0, 0, 0)),
    ("many colours", 128, 128, lambda x, y: (x * 2, y * 2, (x * y) % 256)),
    ("text-like edges", 150, 60, lambda x, y: (255, 255, 255) if (x * 7 + y * 3) % 11 > 4 else
     ((x * 37 + y * 11) % 256, (x * 5) % 256, (y * 29) % 256)),
]


def paeth(a, b, c):
    """The PNG standard's predictor, written out here apart from the reader's, which it
    checks."""
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered(shot, kind, path):
    """The picture as an RGB PNG whose every row uses the one filter `kind` (0 to 4)."""
    stride, body = 3 * shot.width, b""
    above = bytes(stride)
    for y in range(shot.height):
        line = shot.pixels[y * stride:(y + 1) * stride]
        out = bytearray([kind])
        for i in range(stride):
            a, b = line[i - 3] if i >= 3 else 0, above[i]
            c = above[i - 3] if i >= 3 else 0
            guess = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((line[i] - guess) & 0xFF)
        body += bytes(out)
        above = line

    def chunk(name, data):
        return (struct.pack(">I", len(data)) + name + data +
                struct.pack(">I", zlib.crc32(name + data)))

    with open(path, "wb") as f:
        ihdr = struct.pack(">IIBBBBB", shot.width, shot.height, 8, 2, 0, 0, 0)
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(body)) +
                chunk(b"IEND", b""))


def header(path):
    with open(path, "rb") as f:
        data = f.read(26)
    return data[24], data[25]  # bit depth, colour type


def main():
    checks = Checks()
    kinds = set()
    with tempfile.TemporaryDirectory() as folder:
        for name, width, height, colour in CASES:
            shot = picture(width, height, colour)
            path = os.path.join(folder, name.replace(" ", "-") + ".png")
            shot.save_png(path)
            checks.expect(Shot.from_png(path).pixels == shot.pixels, "%s, as written" % name)
            subprocess.run(["optipng", "-quiet", "-o7", path], check=True)
            depth, kind = header(path)
            kinds.add((kind, depth))
            back = Shot.from_png(path)
            checks.expect((back.width, back.height, back.pixels) == (width, height, shot.pixels),
                          "%s, optimised to colour type %d at %d bits" % (name, kind, depth))
        # Each filter on its own, on a picture of hard edges where the predictors disagree.
        edges = picture(*CASES[-1][1:])
        for kind, name in enumerate(("None", "Sub", "Up", "Average", "Paeth")):
            path = os.path.join(folder, "filter-%d.png" % kind)
            filtered(edges, kind, path)
            checks.expect(Shot.from_png(path).pixels == edges.pixels,
                          "every row filtered by %s" % name)
    print("forms read: %s" % sorted(kinds))
    # Else the cases no longer reach the reader's unpacking of samples narrower than a byte.
    checks.expect(any(kind == 3 and depth < 8 for kind, depth in kinds) and
                  any(kind == 0 for kind, _ in kinds),
                  "a palette of under 8 bits and a grey picture among them")
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main())
