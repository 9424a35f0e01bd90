"""Draws the login-bonus stamp (assets/pictures/ui/stamp.png) with the standard library only:
a red double ring with a soft edge, the kind of seal a daily stamp card carries."""
import math
import os
import struct
import sys
import zlib

SIZE = 128


def ring(d, r0, r1):
    """Coverage 0..1 of a ring between radii r0 and r1 at distance d (1-pixel soft edge)."""
    return max(0.0, min(1.0, d - r0 + 0.5, r1 - d + 0.5))


def pixel(x, y):
    c = (SIZE - 1) / 2
    d = math.hypot(x - c, y - c)
    a = max(ring(d, 54, 62), ring(d, 44, 48))
    fill = 0.22 * max(0.0, min(1.0, 44 - d + 0.5))  # a light wash inside the rings
    a = max(a, fill)
    return (214, 38, 44, int(round(255 * a)))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures", "ui",
        "stamp.png")
    rows = b"".join(b"\x00" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(SIZE))
                    for y in range(SIZE))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(os.path.normpath(out), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
