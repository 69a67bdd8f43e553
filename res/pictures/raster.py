"""Small raster drawing kit for the driver's pictures: an 8-bit canvas on one
fixed palette, flat shapes, two bitmap fonts, and writers for BMP, ICO and
CUR files. Standard library only; the output depends on nothing but the
drawing calls, so every run writes the same bytes."""

import math
import struct

# One palette for every picture. Index 0 is the transparent key of all
# pictures but the About banner, whose key is LIGHT_GREY (index 6).
PALETTE = [
    (255, 0, 255),    # 0  MAGENTA: transparent key
    (255, 255, 255),  # 1  WHITE
    (0, 0, 0),        # 2  BLACK
    (64, 64, 64),     # 3  GREY64
    (128, 128, 128),  # 4  GREY128
    (160, 160, 160),  # 5  GREY160
    (192, 192, 192),  # 6  LIGHT_GREY: transparent key of the About banner
    (224, 224, 224),  # 7  GREY224
    (240, 240, 240),  # 8  GREY240
    (0, 70, 150),     # 9  BLUE
    (60, 125, 205),   # 10 MID_BLUE
    (165, 200, 238),  # 11 LIGHT_BLUE
    (222, 235, 250),  # 12 PALE_BLUE
    (200, 40, 40),    # 13 RED
    (238, 135, 20),   # 14 ORANGE
    (255, 214, 60),   # 15 YELLOW
    (255, 244, 185),  # 16 PALE_YELLOW
    (40, 150, 70),    # 17 GREEN
    (175, 222, 175),  # 18 LIGHT_GREEN
    (30, 70, 45),     # 19 DARK_GREEN
    (96, 96, 96),     # 20 GREY96
    (208, 208, 208),  # 21 GREY208
    (20, 40, 90),     # 22 NAVY
    (0, 120, 120),    # 23 TEAL
    (180, 225, 220),  # 24 PALE_TEAL
    (48, 48, 48),     # 25 GREY48
    (232, 232, 232),  # 26 GREY232
    (120, 170, 60),   # 27 OLIVE
]

(MAGENTA, WHITE, BLACK, GREY64, GREY128, GREY160, LIGHT_GREY, GREY224, GREY240,
 BLUE, MID_BLUE, LIGHT_BLUE, PALE_BLUE, RED, ORANGE, YELLOW, PALE_YELLOW, GREEN,
 LIGHT_GREEN, DARK_GREEN, GREY96, GREY208, NAVY, TEAL, PALE_TEAL, GREY48, GREY232,
 OLIVE) = range(len(PALETTE))


class Canvas:
    def __init__(self, width, height, background=MAGENTA):
        self.width = width
        self.height = height
        self.px = bytearray([background]) * (width * height)
        self.clip = (0, 0, width, height)

    # -- state ---------------------------------------------------------------
    def set_clip(self, x0=0, y0=0, x1=None, y1=None):
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        self.clip = (max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1))

    def plot(self, x, y, c):
        cx0, cy0, cx1, cy1 = self.clip
        if cx0 <= x < cx1 and cy0 <= y < cy1:
            self.px[y * self.width + x] = c

    def get(self, x, y):
        return self.px[y * self.width + x]

    # -- shapes (end coordinates are exclusive) -----------------------------
    def fill(self, x0, y0, x1, y1, c):
        cx0, cy0, cx1, cy1 = self.clip
        x0, x1 = max(int(x0), cx0), min(int(x1), cx1)
        y0, y1 = max(int(y0), cy0), min(int(y1), cy1)
        if x0 >= x1:
            return
        row = bytes([c]) * (x1 - x0)
        for y in range(y0, y1):
            o = y * self.width
            self.px[o + x0:o + x1] = row

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.fill(x0, y0, x1, y0 + t, c)
        self.fill(x0, y1 - t, x1, y1, c)
        self.fill(x0, y0, x0 + t, y1, c)
        self.fill(x1 - t, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        h = t // 2
        while True:
            if t == 1:
                self.plot(x0, y0, c)
            else:
                self.fill(x0 - h, y0 - h, x0 - h + t, y0 - h + t, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def dashed_hline(self, x0, x1, y, c, on=2, off=2):
        for x in range(x0, x1):
            if (x - x0) % (on + off) < on:
                self.plot(x, y, c)

    def dashed_vline(self, x, y0, y1, c, on=2, off=2):
        for y in range(y0, y1):
            if (y - y0) % (on + off) < on:
                self.plot(x, y, c)

    def dashed_frame(self, x0, y0, x1, y1, c):
        self.dashed_hline(x0, x1, y0, c)
        self.dashed_hline(x0, x1, y1 - 1, c)
        self.dashed_vline(x0, y0, y1, c)
        self.dashed_vline(x1 - 1, y0, y1, c)

    def polygon(self, pts, c):
        """Fills the pixels whose centres lie inside the polygon (even-odd)."""
        ys = [p[1] for p in pts]
        y_start = max(int(math.floor(min(ys))), self.clip[1])
        y_end = min(int(math.ceil(max(ys))), self.clip[3])
        n = len(pts)
        for y in range(y_start, y_end):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                xa = int(math.ceil(xs[i] - 0.5))
                xb = int(math.floor(xs[i + 1] - 0.5)) + 1
                self.fill(xa, y, xb, y + 1, c)

    def polyline(self, pts, c, t=1):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, t)

    def outline(self, pts, c, t=1):
        self.polyline(list(pts) + [pts[0]], c, t)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.plot(x, y, c)

    def ring(self, cx, cy, r_out, r_in, c):
        for y in range(int(cy - r_out) - 1, int(cy + r_out) + 2):
            for x in range(int(cx - r_out) - 1, int(cx + r_out) + 2):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if r_in * r_in < d <= r_out * r_out:
                    self.plot(x, y, c)

    def arrow(self, x0, y0, x1, y1, c, t=1, head=4):
        """A straight arrow from (x0, y0) with its head at (x1, y1)."""
        ang = math.atan2(y1 - y0, x1 - x0)
        bx, by = x1 - head * math.cos(ang), y1 - head * math.sin(ang)
        self.line(x0, y0, bx, by, c, t)
        self.arrow_head(x1, y1, ang, c, head)

    def arrow_head(self, x, y, ang, c, head=4):
        w = head * 0.75
        bx, by = x - head * math.cos(ang), y - head * math.sin(ang)
        px, py = -math.sin(ang) * w, math.cos(ang) * w
        # The tip reaches half a pixel past the point so that it shows.
        tx, ty = x + 0.5 * math.cos(ang) + 0.5, y + 0.5 * math.sin(ang) + 0.5
        self.polygon([(tx, ty), (bx + px + 0.5, by + py + 0.5), (bx - px + 0.5, by - py + 0.5)], c)

    def arc_arrow(self, cx, cy, r, a0, a1, c, t=2, head=6):
        """An arrow along a circle from angle a0 to a1 (degrees, y downwards)."""
        steps = max(8, int(abs(a1 - a0) / 4))
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        # Stop the shaft short of the tip so the head stays pointed.
        ang_end = math.radians(a1)
        tangent = ang_end + (math.pi / 2 if a1 > a0 else -math.pi / 2)
        tip = pts[-1]
        back = (tip[0] - head * 0.8 * math.cos(tangent), tip[1] - head * 0.8 * math.sin(tangent))
        shaft = [p for p in pts[:-1]
                 if (p[0] - tip[0]) ** 2 + (p[1] - tip[1]) ** 2 > (head * 0.8) ** 2] + [back]
        self.polyline(shaft, c, t)
        self.arrow_head(tip[0], tip[1], tangent, c, head)

    # -- whole-canvas transforms -------------------------------------------
    def mirrored(self):
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            o = y * self.width
            out.px[o:o + self.width] = self.px[o:o + self.width][::-1]
        return out

    def rotated180(self):
        out = Canvas(self.width, self.height)
        out.px = bytearray(self.px[::-1])
        return out

    def paste(self, other, x, y, key=None):
        for yy in range(other.height):
            for xx in range(other.width):
                c = other.px[yy * other.width + xx]
                if key is None or c != key:
                    self.plot(x + xx, y + yy, c)

    def replace(self, old, new):
        self.px = bytearray(new if c == old else c for c in self.px)

    def uses(self, c):
        return c in self.px

    # -- text ----------------------------------------------------------------
    def text(self, x, y, s, c, font=None, scale=1, spacing=1, rot180=False):
        font = font or FONT5X7
        for ch in s:
            glyph = font.get(ch)
            if glyph is None:
                raise KeyError("no glyph for %r" % ch)
            gw, gh = len(glyph[0]), len(glyph)
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit != '#':
                        continue
                    if rot180:
                        px, py = gw - 1 - gx, gh - 1 - gy
                    else:
                        px, py = gx, gy
                    self.fill(x + px * scale, y + py * scale, x + (px + 1) * scale, y + (py + 1) * scale, c)
            x += (gw + spacing) * scale

    # -- encoders ------------------------------------------------------------
    def bmp(self):
        """An 8-bit bottom-up BMP file on the shared palette."""
        stride = (self.width + 3) & ~3
        pixels = bytearray()
        for y in range(self.height - 1, -1, -1):
            o = y * self.width
            pixels += self.px[o:o + self.width] + bytes(stride - self.width)
        colours = len(PALETTE)
        palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 8, 0, len(pixels),
                           2835, 2835, colours, colours)
        offset = 14 + len(info) + len(palette)
        head = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset)
        return head + info + palette + bytes(pixels)


def text_width(s, font=None, scale=1, spacing=1):
    font = font or FONT5X7
    return sum((len(font[ch][0]) + spacing) * scale for ch in s) - spacing * scale


def _glyphs(table):
    out = {}
    for ch, rows in table.items():
        out[ch] = rows.split('/')
    return out


FONT5X7 = _glyphs({
    '0': '.###./#...#/#..##/#.#.#/##..#/#...#/.###.',
    '1': '..#../.##../..#../..#../..#../..#../.###.',
    '2': '.###./#...#/....#/...#./..#../.#.../#####',
    '3': '#####/...#./..#../...#./....#/#...#/.###.',
    '4': '...#./..##./.#.#./#..#./#####/...#./...#.',
    '5': '#####/#..../####./....#/....#/#...#/.###.',
    '6': '..##./.#.../#..../####./#...#/#...#/.###.',
    '7': '#####/....#/...#./..#../.#.../.#.../.#...',
    '8': '.###./#...#/#...#/.###./#...#/#...#/.###.',
    '9': '.###./#...#/#...#/.####/....#/...#./.##..',
    'A': '.###./#...#/#...#/#####/#...#/#...#/#...#',
    'B': '####./#...#/#...#/####./#...#/#...#/####.',
    'C': '.###./#...#/#..../#..../#..../#...#/.###.',
    'D': '####./#...#/#...#/#...#/#...#/#...#/####.',
    'E': '#####/#..../#..../####./#..../#..../#####',
    'F': '#####/#..../#..../####./#..../#..../#....',
    'G': '.###./#...#/#..../#.###/#...#/#...#/.####',
    'H': '#...#/#...#/#...#/#####/#...#/#...#/#...#',
    'I': '.###./..#../..#../..#../..#../..#../.###.',
    'J': '..###/...#./...#./...#./...#./#..#./.##..',
    'K': '#...#/#..#./#.#../##.../#.#../#..#./#...#',
    'L': '#..../#..../#..../#..../#..../#..../#####',
    'M': '#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#',
    'N': '#...#/#...#/##..#/#.#.#/#..##/#...#/#...#',
    'O': '.###./#...#/#...#/#...#/#...#/#...#/.###.',
    'P': '####./#...#/#...#/####./#..../#..../#....',
    'Q': '.###./#...#/#...#/#...#/#.#.#/#..#./.##.#',
    'R': '####./#...#/#...#/####./#.#../#..#./#...#',
    'S': '.####/#..../#..../.###./....#/....#/####.',
    'T': '#####/..#../..#../..#../..#../..#../..#..',
    'U': '#...#/#...#/#...#/#...#/#...#/#...#/.###.',
    'V': '#...#/#...#/#...#/#...#/#...#/.#.#./..#..',
    'W': '#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#.',
    'X': '#...#/#...#/.#.#./..#../.#.#./#...#/#...#',
    'Y': '#...#/#...#/.#.#./..#../..#../..#../..#..',
    'Z': '#####/....#/...#./..#../.#.../#..../#####',
    'a': '...../...../.###./....#/.####/#...#/.####',
    'i': '..#../...../.##../..#../..#../..#../.###.',
    '-': '...../...../...../.###./...../...../.....',
    '%': '##..#/##..#/...#./..#../.#.../#..##/#..##',
    '/': '....#/....#/...#./..#../.#.../#..../#....',
    '?': '.###./#...#/....#/...#./..#../...../..#..',
    '.': '...../...../...../...../...../.##../.##..',
    ' ': '...../...../...../...../...../...../.....',
})

FONT3X5 = _glyphs({
    '0': '###/#.#/#.#/#.#/###', '1': '.#./##./.#./.#./###', '2': '###/..#/###/#../###',
    '3': '###/..#/.##/..#/###', '4': '#.#/#.#/###/..#/..#', '5': '###/#../###/..#/###',
    '6': '###/#../###/#.#/###', '7': '###/..#/.#./.#./.#.', '8': '###/#.#/###/#.#/###',
    '9': '###/#.#/###/..#/###',
    'A': '.#./#.#/###/#.#/#.#', 'B': '##./#.#/##./#.#/##.', 'C': '.##/#../#../#../.##',
    'D': '##./#.#/#.#/#.#/##.', 'E': '###/#../##./#../###', 'F': '###/#../##./#../#..',
    'G': '.##/#../#.#/#.#/.##', 'H': '#.#/#.#/###/#.#/#.#', 'I': '###/.#./.#./.#./###',
    'J': '..#/..#/..#/#.#/.#.', 'K': '#.#/#.#/##./#.#/#.#', 'L': '#../#../#../#../###',
    'M': '#.#/###/###/#.#/#.#', 'N': '##./#.#/#.#/#.#/#.#', 'O': '.#./#.#/#.#/#.#/.#.',
    'P': '##./#.#/##./#../#..', 'Q': '.#./#.#/#.#/##./.##', 'R': '##./#.#/##./#.#/#.#',
    'S': '.##/#../.#./..#/##.', 'T': '###/.#./.#./.#./.#.', 'U': '#.#/#.#/#.#/#.#/###',
    'V': '#.#/#.#/#.#/#.#/.#.', 'W': '#.#/#.#/###/###/#.#', 'X': '#.#/#.#/.#./#.#/#.#',
    'Y': '#.#/#.#/.#./.#./.#.', 'Z': '###/..#/.#./#../###',
    '-': '.../.../###/.../...', ' ': '.../.../.../.../...', '.': '.../.../.../.../.#.',
    '/': '..#/..#/.#./#../#..', '%': '#.#/..#/.#./#../#.#',
})


def ico(images):
    """An icon file from (canvas) images; index 0 is transparent."""
    return _icon_file(1, [(img, 0, 0) for img in images], bpp=8)


def cur(image, hot_x, hot_y):
    """A monochrome cursor: WHITE and BLACK pixels, anything else transparent."""
    return _icon_file(2, [(image, hot_x, hot_y)], bpp=1)


def _icon_file(kind, entries, bpp):
    blobs = []
    for img, hx, hy in entries:
        w, h = img.width, img.height
        if bpp == 8:
            colours = PALETTE
            index = lambda c: c
            palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)
            palette += bytes(4 * (256 - len(colours)))
            xor_stride = (w + 3) & ~3
        else:
            palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
            index = lambda c: 1 if c == WHITE else 0
            xor_stride = ((w + 31) // 32) * 4
        and_stride = ((w + 31) // 32) * 4
        xor = bytearray()
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            xrow = bytearray(xor_stride)
            arow = bytearray(and_stride)
            for x in range(w):
                c = img.get(x, y)
                transparent = c == MAGENTA or (bpp == 1 and c not in (WHITE, BLACK))
                if transparent:
                    arow[x // 8] |= 0x80 >> (x % 8)
                elif bpp == 8:
                    xrow[x] = index(c)
                elif index(c):
                    xrow[x // 8] |= 0x80 >> (x % 8)
            xor += xrow
            mask += arow
        info = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, bpp, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blobs.append((img, hx, hy, info + palette + bytes(xor) + bytes(mask)))
    out = struct.pack('<HHH', 0, kind, len(blobs))
    offset = 6 + 16 * len(blobs)
    for img, hx, hy, blob in blobs:
        if kind == 1:
            planes, bits = 1, bpp
        else:
            planes, bits = hx, hy
        out += struct.pack('<BBBBHHII', img.width & 0xFF, img.height & 0xFF, 0 if bpp == 8 else 2, 0,
                           planes, bits, len(blob), offset)
        offset += len(blob)
    for _, _, _, blob in blobs:
        out += blob
    return out
