"""Minimal PNG reading and writing with the standard library only.

Pictures are held as `Image`: width, height and a flat bytearray of RGBA
pixels (8 bits per channel, rows top to bottom). Reading covers what our
tools meet: 8-bit greyscale, grey+alpha, RGB, RGBA and palette files,
non-interlaced (rsvg-convert and our own writer produce nothing else).
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        self.pixels = pixels if pixels is not None else bytearray(width * height * 4)

    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.pixels[i:i + 4])

    def set(self, x, y, rgba):
        i = (y * self.width + x) * 4
        self.pixels[i:i + 4] = bytes(max(0, min(255, int(round(c)))) for c in rgba)

    def crop(self, x0, y0, w, h):
        """Copy of the rectangle; parts outside the picture are transparent."""
        out = Image(w, h)
        for y in range(h):
            sy = y0 + y
            if not 0 <= sy < self.height:
                continue
            for x in range(w):
                sx = x0 + x
                if 0 <= sx < self.width:
                    si = (sy * self.width + sx) * 4
                    di = (y * w + x) * 4
                    out.pixels[di:di + 4] = self.pixels[si:si + 4]
        return out

    def alpha_bounds(self, threshold=0):
        """(x0, y0, x1, y1) of pixels with alpha above threshold, end exclusive; None if empty."""
        xs, ys = [], []
        w = self.width
        for y in range(self.height):
            row = self.pixels[y * w * 4:(y + 1) * w * 4]
            alphas = row[3::4]
            hit = [x for x in range(w) if alphas[x] > threshold]
            if hit:
                ys.append(y)
                xs.append(hit[0])
                xs.append(hit[-1])
        if not ys:
            return None
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, image):
    """Writes an RGBA PNG (colour type 6), rows unfiltered (our pictures are small)."""
    w, h = image.width, image.height
    stride = w * 4
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(image.pixels[y * stride:(y + 1) * stride])
    data = SIGNATURE
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def read_header(path):
    """(width, height, bit depth, colour type) from the IHDR chunk, or None when not a PNG."""
    with open(path, "rb") as f:
        head = f.read(33)
    if len(head) < 33 or head[:8] != SIGNATURE or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", head[16:26])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != SIGNATURE:
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    idat = bytearray()
    palette = b""
    trns = b""
    width = height = depth = ctype = interlace = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0 or ctype not in (0, 2, 3, 4, 6):
        raise ValueError(f"{path}: unsupported PNG layout (depth {depth}, type {ctype}, interlace {interlace})")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    stride = width * channels
    raw = zlib.decompress(bytes(idat))
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if ftype == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif ftype == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif ftype == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                upleft = prev[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, prev[i], upleft)) & 0xFF
        rows.append(line)
        prev = line
    out = Image(width, height)
    px = out.pixels
    di = 0
    for line in rows:
        if ctype == 6:
            px[di:di + stride] = line
            di += stride
            continue
        for x in range(width):
            if ctype == 2:
                r, g, b = line[x * 3:x * 3 + 3]
                a = 255
            elif ctype == 0:
                r = g = b = line[x]
                a = 255
            elif ctype == 4:
                r = g = b = line[x * 2]
                a = line[x * 2 + 1]
            else:
                k = line[x]
                r, g, b = palette[k * 3:k * 3 + 3]
                a = trns[k] if k < len(trns) else 255
            px[di:di + 4] = bytes((r, g, b, a))
            di += 4
    return out
