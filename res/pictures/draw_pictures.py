#!/usr/bin/env python3
"""Draws every picture the driver, its resource libraries and the sample
model libraries carry, and writes them as BMP, ICO and CUR files.

    draw_pictures.py OUTDIR

OUTDIR receives:
    common/   pictures of both family builds (driver and resource library)
    family_a/ family_b/   the maker's logo of each build
    model_a/ model_b/     pictures and picture geometry (model_geometry.rc)
                          of the sample model library of each build
and the file OUTDIR/pictures.stamp once everything is written. Sizes are
pixels; magenta is the transparent key except in the About banner, whose key
is light grey. Every run writes the same bytes."""

import math
import os
import sys

from raster import (PALETTE, Canvas, FONT3X5, FONT5X7, cur, ico, text_width,
                    MAGENTA, WHITE, BLACK, GREY64, GREY128, GREY160, LIGHT_GREY, GREY224, GREY240,
                    BLUE, MID_BLUE, LIGHT_BLUE, PALE_BLUE, RED, ORANGE, YELLOW, PALE_YELLOW,
                    GREEN, LIGHT_GREEN, DARK_GREEN, GREY96, GREY208, NAVY, TEAL, PALE_TEAL, GREY48,
                    GREY232, OLIVE)

# ---------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------

# The layout preview's sheets, in its pixels (end exclusive). The Basic page
# treats exactly these rectangles as the clickable sheet.
LAYOUT_SIZE = 78
PORTRAIT_SHEET = (13, 3, 66, 75)
LANDSCAPE_SHEET = (3, 13, 75, 66)


def sheet(cv, r, shadow=True):
    x0, y0, x1, y1 = r
    if shadow:
        cv.fill(x0 + 2, y0 + 2, x1 + 2, y1 + 2, GREY160)
    cv.fill(x0, y0, x1, y1, WHITE)
    cv.frame(x0, y0, x1, y1, GREY96)


def document(cv, x0, y0, w, h, ink=GREY128):
    """A printed page: heading, a picture and lines of text, laid out in a
    w x h page whose top-left corner is (x0, y0); clipping is the caller's."""
    m = max(2, round(w * 0.12))
    inner = w - 2 * m
    bar = max(2, round(h * 0.06))
    cv.fill(x0 + m, y0 + m, x0 + m + round(inner * 0.62), y0 + m + bar, BLUE)
    py0 = y0 + m + bar + max(2, round(h * 0.05))
    pw, ph = round(inner * 0.46), round(h * 0.24)
    px0 = x0 + m
    cv.fill(px0, py0, px0 + pw, py0 + ph, PALE_BLUE)
    cv.disc(px0 + pw * 0.72, py0 + ph * 0.32, max(1.2, ph * 0.16), YELLOW)
    cv.polygon([(px0, py0 + ph), (px0 + pw * 0.35, py0 + ph * 0.35), (px0 + pw * 0.62, py0 + ph * 0.72),
                (px0 + pw * 0.78, py0 + ph * 0.55), (px0 + pw, py0 + ph * 0.9), (px0 + pw, py0 + ph)], GREEN)
    t = max(1, round(h * 0.014))
    step = max(3, round(h * 0.055))
    # Lines beside the picture, then full-width lines below it.
    y = py0
    while y + t <= py0 + ph:
        cv.fill(px0 + pw + max(2, round(w * 0.05)), y, x0 + w - m, y + t, ink)
        y += step
    y = py0 + ph + step
    i = 0
    while y + t <= y0 + h - m:
        end = x0 + w - m if i % 4 != 3 else x0 + m + round(inner * 0.55)
        cv.fill(x0 + m, y, end, y + t, ink)
        y += step
        i += 1


def mini_page(cv, r, number, edge=MID_BLUE):
    """One page of a pages-per-sheet layout: its number and a few lines."""
    x0, y0, x1, y1 = r
    w, h = x1 - x0, y1 - y0
    cv.fill(x0, y0, x1, y1, WHITE)
    cv.frame(x0, y0, x1, y1, edge)
    label = str(number)
    for font, scale in ((FONT5X7, 3), (FONT5X7, 2), (FONT5X7, 1), (FONT3X5, 1)):
        tw = text_width(label, font, scale)
        th = len(font['0']) * scale
        if tw <= w - 4 and th <= h - 4 and (scale == 1 or th <= h * 0.45):
            break
    tx, ty = x0 + 2 + (1 if w > 12 else 0), y0 + 2 + (1 if h > 12 else 0)
    cv.text(tx, ty, label, NAVY, font, scale)
    ly = ty + th + 2
    while ly + 1 <= y1 - 2:
        cv.fill(x0 + 2, ly, x1 - 2, ly + 1, GREY160)
        ly += 3


def grid_cells(r, cols, rows, margin, gap):
    x0, y0, x1, y1 = r
    cw = (x1 - x0 - 2 * margin - (cols - 1) * gap) / cols
    ch = (y1 - y0 - 2 * margin - (rows - 1) * gap) / rows
    cells = []
    for row in range(rows):
        for col in range(cols):
            cx0 = x0 + margin + round(col * (cw + gap))
            cy0 = y0 + margin + round(row * (ch + gap))
            cells.append((cx0, cy0, cx0 + round(cw), cy0 + round(ch)))
    return cells


def landscape_scene(cv, r):
    """The poster's picture: sky, sun and hills over the whole area."""
    x0, y0, x1, y1 = r
    w, h = x1 - x0, y1 - y0
    cv.fill(x0, y0, x1, y1, PALE_BLUE)
    cv.disc(x0 + w * 0.72, y0 + h * 0.28, min(w, h) * 0.13, YELLOW)
    cv.polygon([(x0, y1), (x0, y0 + h * 0.62), (x0 + w * 0.3, y0 + h * 0.38), (x0 + w * 0.55, y0 + h * 0.66),
                (x0 + w * 0.75, y0 + h * 0.5), (x1, y0 + h * 0.7), (x1, y1)], GREEN)
    cv.polygon([(x0, y1), (x0, y0 + h * 0.82), (x0 + w * 0.45, y0 + h * 0.76), (x1, y0 + h * 0.88), (x1, y1)],
               OLIVE)


def poster(cv, r, tiles):
    """One picture printed across tiles x tiles sheets."""
    x0, y0, x1, y1 = r
    cv.fill(x0 + 2, y0 + 2, x1 + 2, y1 + 2, GREY160)
    landscape_scene(cv, r)
    # White gaps between the sheets, and each sheet's edge.
    for i in range(1, tiles):
        gx = x0 + round((x1 - x0) * i / tiles)
        gy = y0 + round((y1 - y0) * i / tiles)
        cv.fill(gx - 1, y0, gx + 1, y1, WHITE)
        cv.fill(x0, gy - 1, x1, gy + 1, WHITE)
    for i in range(tiles):
        for j in range(tiles):
            tx0 = x0 + round((x1 - x0) * i / tiles) + (1 if i else 0)
            tx1 = x0 + round((x1 - x0) * (i + 1) / tiles) - (1 if i < tiles - 1 else 0)
            ty0 = y0 + round((y1 - y0) * j / tiles) + (1 if j else 0)
            ty1 = y0 + round((y1 - y0) * (j + 1) / tiles) - (1 if j < tiles - 1 else 0)
            cv.frame(tx0, ty0, tx1, ty1, GREY96)


# ---------------------------------------------------------------------------
# Layout preview (pages per sheet, posters, scaling)
# ---------------------------------------------------------------------------

def layout_pages(landscape, pages):
    cv = Canvas(LAYOUT_SIZE, LAYOUT_SIZE)
    if pages == 1:
        r = LANDSCAPE_SHEET if landscape else PORTRAIT_SHEET
        sheet(cv, r)
        document(cv, r[0], r[1], r[2] - r[0], r[3] - r[1])
        return cv
    if pages == 2:
        # Two pages turn the sheet: portrait pages side by side on a
        # landscape sheet, landscape pages one above the other on a portrait one.
        r = PORTRAIT_SHEET if landscape else LANDSCAPE_SHEET
        cols, rows = (1, 2) if landscape else (2, 1)
    else:
        r = LANDSCAPE_SHEET if landscape else PORTRAIT_SHEET
        cols = rows = int(math.isqrt(pages))
    sheet(cv, r)
    gap = 2 if cols <= 3 else 1
    for i, cell in enumerate(grid_cells(r, cols, rows, 3, gap)):
        mini_page(cv, cell, i + 1)
    return cv


def layout_poster(landscape, tiles):
    cv = Canvas(LAYOUT_SIZE, LAYOUT_SIZE)
    poster(cv, LANDSCAPE_SHEET if landscape else PORTRAIT_SHEET, tiles)
    return cv


def layout_reduced(landscape, percent):
    """The page printed smaller in the sheet's top-left corner."""
    cv = Canvas(LAYOUT_SIZE, LAYOUT_SIZE)
    r = LANDSCAPE_SHEET if landscape else PORTRAIT_SHEET
    sheet(cv, r)
    x0, y0, x1, y1 = r
    w = round((x1 - x0 - 2) * percent / 100)
    h = round((y1 - y0 - 2) * percent / 100)
    cv.fill(x0 + 1, y0 + 1, x0 + 1 + w, y0 + 1 + h, GREY240)
    document(cv, x0 + 1, y0 + 1, w, h)
    cv.frame(x0 + 1, y0 + 1, x0 + 1 + w, y0 + 1 + h, MID_BLUE)
    # Arrow from the sheet's corner towards the smaller page.
    cv.arrow(x1 - 4, y1 - 4, x0 + w + 3, y0 + h + 3, RED, 2, 6)
    return cv


def layout_full(landscape):
    cv = Canvas(LAYOUT_SIZE, LAYOUT_SIZE)
    r = LANDSCAPE_SHEET if landscape else PORTRAIT_SHEET
    sheet(cv, r)
    document(cv, r[0], r[1], r[2] - r[0], r[3] - r[1])
    return cv


def layout_enlarged(landscape, percent):
    """The page printed larger: its top-left part fills the sheet."""
    cv = Canvas(LAYOUT_SIZE, LAYOUT_SIZE)
    r = LANDSCAPE_SHEET if landscape else PORTRAIT_SHEET
    sheet(cv, r)
    x0, y0, x1, y1 = r
    w = round((x1 - x0) * percent / 100)
    h = round((y1 - y0) * percent / 100)
    cv.set_clip(x0 + 1, y0 + 1, x1 - 1, y1 - 1)
    document(cv, x0, y0, w, h)
    cv.set_clip()
    # Arrows from inside the sheet out past its bottom-right corner.
    cv.arrow(x1 - 18, y1 - 18, x1 + 1, y1 + 1, RED, 2, 6)
    return cv


# ---------------------------------------------------------------------------
# Small pictures
# ---------------------------------------------------------------------------

def copies(collated):
    """48 x 32: two sets 1-2-3, or stacks 1-1, 2-2, 3-3."""
    cv = Canvas(48, 32)
    if collated:
        groups, step, gap = [[1, 2, 3], [1, 2, 3]], 5, 4
    else:
        groups, step, gap = [[1, 1], [2, 2], [3, 3]], 4, 1
    w, h = 11, 14
    total = sum((len(g) - 1) * step + w for g in groups) + gap * (len(groups) - 1)
    x = (48 - total) // 2
    for gi, group in enumerate(groups):
        y = 2 + (gi % 2) * 12 if collated else 3 + gi * 5
        for i, n in enumerate(group):
            sx = x + i * step
            sy = y + i * 2
            cv.fill(sx, sy, sx + w, sy + h, WHITE)
            cv.frame(sx, sy, sx + w, sy + h, GREY64)
            cv.text(sx + 1 if i < len(group) - 1 else sx + 4, sy + 2, str(n), NAVY, FONT3X5)
            for ly in range(sy + 9, sy + h - 2, 2):
                cv.fill(sx + (2 if i == len(group) - 1 else 1), ly, sx + w - 2, ly + 1, GREY160)
        x += (len(group) - 1) * step + w + gap
    return cv


def page_image(landscape, mirror, reverse):
    """Page images of the page-setting preview (stretched by the preview)."""
    w, h = (84, 60) if landscape else (60, 84)
    cv = Canvas(w, h, WHITE)
    # Heading and picture at the top left show which way the page reads.
    document(cv, 0, 0, w, h, GREY64)
    if mirror:
        cv = cv.mirrored()
    if reverse:
        cv = cv.rotated180()
    cv.frame(0, 0, w, h, GREY128)
    return cv


def resolution(kind, toner_save):
    """128 x 115: a letter on the page and a magnifier over its edge; the
    steps in the lens grow as the resolution falls, toner save prints the
    letter lighter."""
    cv = Canvas(128, 115)
    ink = GREY128 if toner_save else BLACK
    sheet(cv, (6, 6, 78, 108))
    label = {'fine': '1200 DPI', '600': '600 DPI', '300': '300 DPI'}[kind]
    # The letter A on the page.
    cv.polygon([(16, 78), (30, 22), (40, 22), (54, 78), (46, 78), (42, 62), (28, 62), (24, 78)], ink)
    cv.polygon([(30, 54), (40, 54), (35, 32)], WHITE)
    cv.text(10, 88, label, NAVY, FONT3X5, 2)
    # Lens: a zoomed edge of the letter, stepped by the resolution.
    cx, cy, r = 86, 52, 30
    lens = Canvas(2 * r, 2 * r, WHITE)
    step = {'fine': 2, '600': 6, '300': 12}[kind]
    for y in range(0, 2 * r, step):
        edge = int((2 * r - y) * 0.55) + 8
        edge -= edge % step
        for yy in range(y, min(y + step, 2 * r)):
            for x in range(edge, 2 * r):
                if toner_save and (x + yy) % 2:
                    continue
                lens.plot(x, yy, BLACK)
    for y in range(2 * r):
        for x in range(2 * r):
            if (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= (r - 3) ** 2:
                cv.plot(cx - r + x, cy - r + y, lens.get(x, y))
    cv.ring(cx, cy, r, r - 3, GREY48)
    cv.ring(cx, cy, r - 3, r - 4, LIGHT_BLUE)
    # Handle.
    cv.polygon([(cx + 19, cy + 23), (cx + 23, cy + 19), (cx + 40, cy + 36), (cx + 36, cy + 40)], GREY48)
    cv.polygon([(cx + 27, cy + 31), (cx + 31, cy + 27), (cx + 40, cy + 36), (cx + 36, cy + 40)], ORANGE)
    return cv


# Duplex pictures (130 x 139). Binding types: 0 left, 1 right, 2 top,
# 3 bottom, 4 top without reversal, 5 bottom without reversal; on a
# landscape sheet the long-edge types read top/bottom and the short-edge
# types right/left, as the panel's captions do.
DUPLEX_W, DUPLEX_H = 130, 139


def big_page(cv, r, number, upside_down=False, blank_corner=False):
    x0, y0, x1, y1 = r
    w, h = x1 - x0, y1 - y0
    tmp = Canvas(w, h, WHITE)
    scale = max(2, min(w, h) // 14)
    tmp.text(5, 4, str(number), NAVY, FONT5X7, scale)
    t = 1
    y = 4 + 7 * scale + 4
    i = 0
    while y + t <= h - 5:
        end = w - 5 if i % 3 != 2 else w // 2
        tmp.fill(5, y, end, y + t, GREY128)
        y += 4
        i += 1
    if upside_down:
        tmp = tmp.rotated180()
    cv.fill(x0 + 2, y0 + 2, x1 + 2, y1 + 2, GREY160)
    cv.paste(tmp, x0, y0)
    cv.frame(x0, y0, x1, y1, GREY64)
    if blank_corner:
        # A turned-up corner shows the empty back of a one-sided sheet.
        f = min(w, h) // 4
        cv.polygon([(x1 - f, y1), (x1, y1 - f), (x1, y1)], MAGENTA)
        cv.polygon([(x1 - f, y1), (x1 - f, y1 - f), (x1, y1 - f)], GREY224)
        cv.line(x1 - f, y1 - f, x1 - f, y1 - 1, GREY64)
        cv.line(x1 - f, y1 - f, x1 - 1, y1 - f, GREY64)
        cv.line(x1 - f, y1 - 1, x1 - 1, y1 - f, GREY64)


def hinge(cv, x0, y0, x1, y1):
    cv.fill(x0, y0, x1, y1, NAVY)
    # Binding rings along the edge.
    if x1 - x0 < y1 - y0:
        for y in range(y0 + 6, y1 - 3, 10):
            cv.ring((x0 + x1) / 2, y + 1.5, 4, 2, GREY96)
    else:
        for x in range(x0 + 6, x1 - 3, 10):
            cv.ring(x + 1.5, (y0 + y1) / 2, 4, 2, GREY96)


def duplex(landscape, binding):
    cv = Canvas(DUPLEX_W, DUPLEX_H)
    if binding is None:
        # One-sided: two separate sheets, backs left empty.
        if landscape:
            big_page(cv, (8, 8, 110, 70), 1, blank_corner=True)
            big_page(cv, (18, 74, 120, 136), 2, blank_corner=True)
        else:
            big_page(cv, (4, 18, 62, 100), 1, blank_corner=True)
            big_page(cv, (68, 30, 126, 112), 2, blank_corner=True)
        return cv
    # Which edge of the printed (read) page holds the binding.
    if landscape:
        edge = {0: 'top', 1: 'bottom', 2: 'right', 3: 'left', 4: 'top', 5: 'bottom'}[binding]
    else:
        edge = {0: 'left', 1: 'right', 2: 'top', 3: 'bottom', 4: 'top', 5: 'bottom'}[binding]
    reverse = binding in (4, 5)
    if landscape:
        pw, ph = (60, 42) if edge in ('left', 'right') else (88, 60)
    else:
        pw, ph = (58, 82) if edge in ('left', 'right') else (52, 64)
    if edge in ('left', 'right'):
        total = 2 * pw + 6
        x0 = (DUPLEX_W - total) // 2
        y0 = 40 if not landscape else 56
        left, right = (x0, y0, x0 + pw, y0 + ph), (x0 + pw + 6, y0, x0 + 2 * pw + 6, y0 + ph)
        front, back = (right, left) if edge == 'left' else (left, right)
        big_page(cv, front, 1)
        big_page(cv, back, 2)
        hx = x0 + pw
        hinge(cv, hx, y0 - 2, hx + 6, y0 + ph + 2)
        # The sheet turns over the hinge from the front page to the back.
        cx = hx + 3
        if edge == 'left':
            cv.arc_arrow(cx, y0 - 4, pw * 0.55, -20, -160, RED, 3, 9)
        else:
            cv.arc_arrow(cx, y0 - 4, pw * 0.55, -160, -20, RED, 3, 9)
    else:
        total = 2 * ph + 6
        y0 = (DUPLEX_H - total) // 2
        x0 = 14 if not landscape else 6
        top, bottom = (x0, y0, x0 + pw, y0 + ph), (x0, y0 + ph + 6, x0 + pw, y0 + 2 * ph + 6)
        front, back = (bottom, top) if edge == 'top' else (top, bottom)
        big_page(cv, front, 1)
        big_page(cv, back, 2, upside_down=reverse)
        hy = y0 + ph
        hinge(cv, x0 - 2, hy, x0 + pw + 2, hy + 6)
        cy = hy + 3
        ax = x0 + pw + 4
        if edge == 'top':
            cv.arc_arrow(ax, cy, ph * 0.5, 80, -80, RED, 3, 9)
        else:
            cv.arc_arrow(ax, cy, ph * 0.5, -80, 80, RED, 3, 9)
    return cv


# ---------------------------------------------------------------------------
# Icons
# ---------------------------------------------------------------------------

def small_page(cv, x0, y0, x1, y1, lines=True, edge=GREY64):
    cv.fill(x0, y0, x1, y1, WHITE)
    cv.frame(x0, y0, x1, y1, edge)
    if lines:
        for y in range(y0 + 3, y1 - 2, 3):
            cv.fill(x0 + 3, y, x1 - 3, y + 1, GREY160)


def printer_icon(cv, x0, y0, s):
    """A small desktop printer, s pixels wide, top-left at (x0, y0)."""
    u = s / 32.0

    def R(a, b, c, d, col):
        cv.fill(x0 + round(a * u), y0 + round(b * u), x0 + round(c * u), y0 + round(d * u), col)
    # Paper coming out of the top.
    R(9, 1, 23, 12, WHITE)
    cv.frame(x0 + round(9 * u), y0 + round(1 * u), x0 + round(23 * u), y0 + round(12 * u), GREY96)
    for y in (4, 7):
        R(11, y, 21, y + 1, GREY160)
    # Body.
    R(2, 10, 30, 24, GREY208)
    cv.frame(x0 + round(2 * u), y0 + round(10 * u), x0 + round(30 * u), y0 + round(24 * u), GREY64)
    R(3, 11, 29, 13, WHITE)
    # Front slot and tray.
    R(6, 18, 26, 20, GREY64)
    R(4, 24, 28, 29, GREY160)
    cv.frame(x0 + round(4 * u), y0 + round(24 * u), x0 + round(28 * u), y0 + round(29 * u), GREY64)
    # Ready light.
    R(24, 14, 27, 16, GREEN)


def panel_icon(kind):
    cv = Canvas(32, 32)
    if kind == 0:  # print quality: sharp letter and a magnifier
        small_page(cv, 3, 2, 23, 29, lines=False)
        cv.polygon([(6, 24), (11, 6), (15, 6), (20, 24), (17, 24), (15.5, 18), (10.5, 18), (9, 24)], BLACK)
        cv.polygon([(11.5, 15), (14.5, 15), (13, 9.5)], WHITE)
        cv.ring(22, 20, 7, 5, GREY48)
        cv.disc(22, 20, 5, PALE_BLUE)
        cv.fill(20, 17, 25, 23, BLACK)
        cv.line(27, 25, 30, 29, GREY48, 3)
    elif kind == 1:  # duplex: a sheet and its turned back
        small_page(cv, 2, 8, 16, 28)
        cv.text(5, 11, '1', NAVY, FONT3X5)
        small_page(cv, 16, 8, 30, 28)
        cv.text(19, 11, '2', NAVY, FONT3X5)
        cv.fill(15, 7, 17, 29, NAVY)
        cv.arc_arrow(16, 9, 8, -160, -20, RED, 2, 5)
    elif kind == 2:  # watermark: a page with a diagonal stamp
        small_page(cv, 5, 1, 27, 31)
        cv.polygon([(6, 24), (22, 4), (26, 8), (10, 28)], LIGHT_BLUE)
        cv.outline([(6, 24), (22, 4), (26, 8), (10, 28)], MID_BLUE)
    elif kind == 3:  # page setting: a page scaled onto another
        small_page(cv, 2, 2, 24, 30, lines=False, edge=GREY128)
        small_page(cv, 9, 9, 30, 30, edge=BLUE)
        cv.arrow(5, 5, 11, 11, RED, 1, 4)
    elif kind == 4:  # device options: printer with a check mark
        printer_icon(cv, 0, 2, 28)
        cv.disc(25, 24, 6.5, GREEN)
        cv.polyline([(22, 24), (24, 27), (28, 21)], WHITE, 2)
    else:  # destination: printer and its output bins
        printer_icon(cv, 0, 8, 22)
        for i, y in enumerate((3, 11, 19)):
            cv.fill(23, y, 31, y + 6, GREY208)
            cv.frame(23, y, 31, y + 6, GREY64)
            cv.fill(25, y + 1, 30, y + 3, WHITE)
        cv.arrow(14, 12, 22, 6, RED, 1, 4)
    return cv


def globe(cv, cx, cy, r):
    cv.disc(cx, cy, r, MID_BLUE)
    cv.polygon([(cx - r * 0.6, cy - r * 0.5), (cx - r * 0.1, cy - r * 0.75), (cx + r * 0.05, cy - r * 0.2),
                (cx - r * 0.25, cy + r * 0.3), (cx - r * 0.55, cy + r * 0.1)], GREEN)
    cv.polygon([(cx + r * 0.2, cy + r * 0.05), (cx + r * 0.7, cy - r * 0.15), (cx + r * 0.6, cy + r * 0.5),
                (cx + r * 0.25, cy + r * 0.75)], GREEN)
    cv.ring(cx, cy, r, r - 1.5, NAVY)


def support_icon(which, disabled=False):
    cv = Canvas(48, 48)
    if which == 'support':  # support web site: globe and a question mark
        globe(cv, 22, 24, 17)
        cv.disc(35, 35, 11.5, WHITE)
        cv.disc(35, 35, 10, ORANGE)
        cv.text(30, 28, '?', WHITE, FONT5X7, 2)
    elif which == 'config':  # printer configuration page
        printer_icon(cv, 2, 10, 32)
        small_page(cv, 28, 4, 46, 30)
        cv.fill(30, 6, 44, 8, BLUE)
    elif which == 'font':  # font list
        small_page(cv, 6, 2, 42, 46, lines=False)
        cv.text(10, 7, 'A', NAVY, FONT5X7, 3)
        cv.text(27, 13, 'a', NAVY, FONT5X7, 2)
        for y in range(32, 42, 3):
            cv.fill(10, y, 38, y + 1, GREY160)
    elif which == 'check':  # check setting: a list with ticks
        cv.fill(8, 4, 40, 46, GREY208)
        cv.frame(8, 4, 40, 46, GREY64)
        cv.fill(18, 2, 30, 7, GREY96)
        cv.fill(11, 8, 37, 43, WHITE)
        for i, y in enumerate((13, 22, 31)):
            cv.polyline([(13, y + 2), (15, y + 4), (19, y - 1)], GREEN, 2)
            cv.fill(22, y + 1, 35, y + 3, GREY128)
    elif which == 'update':  # web update: globe and a download arrow
        globe(cv, 20, 22, 17)
        cv.disc(35, 35, 11, GREEN)
        cv.fill(33, 27, 38, 36, WHITE)
        cv.polygon([(29, 35), (42, 35), (35.5, 42)], WHITE)
    if disabled:
        # The same icon in greys, as the button shows it when unavailable.
        greyed = bytearray()
        for c in cv.px:
            r, g, b = PALETTE[c]
            lum = 0.3 * r + 0.59 * g + 0.11 * b
            if c == MAGENTA:
                greyed.append(c)
            elif lum < 80:
                greyed.append(GREY96)
            elif lum < 112:
                greyed.append(GREY128)
            elif lum < 150:
                greyed.append(GREY160)
            elif lum < 230:
                greyed.append(GREY208)
            else:
                greyed.append(GREY232)
        cv.px = greyed
    return cv


def info_icon():
    cv = Canvas(16, 16)
    cv.disc(8, 8, 7.5, BLUE)
    cv.fill(7, 3, 9, 5, WHITE)
    cv.fill(7, 6, 9, 13, WHITE)
    cv.fill(6, 6, 7, 7, WHITE)
    cv.fill(6, 12, 10, 13, WHITE)
    return cv


def plain_square(colour):
    cv = Canvas(LAYOUT_SIZE, LAYOUT_SIZE)
    if colour == 'grey':
        cv.fill(0, 0, LAYOUT_SIZE, LAYOUT_SIZE, GREY128)
    elif colour == 'portrait':
        sheet(cv, PORTRAIT_SHEET, shadow=False)
    else:
        sheet(cv, LANDSCAPE_SHEET, shadow=False)
    return cv


# ---------------------------------------------------------------------------
# The maker's mark (our own): an emblem and the name
# ---------------------------------------------------------------------------

FAMILIES = {
    'a': {'name': 'TARSEN', 'main': BLUE, 'accent': ORANGE},
    'b': {'name': 'MERVANE', 'main': TEAL, 'accent': YELLOW},
}


def emblem(cv, x, y, s, fam):
    """Rounded square with a sheet sliding out of it."""
    f = FAMILIES[fam]
    cv.fill(x + 3, y, x + s - 3, y + s, f['main'])
    cv.fill(x, y + 3, x + s, y + s - 3, f['main'])
    cv.disc(x + 3, y + 3, 3, f['main'])
    cv.disc(x + s - 3, y + 3, 3, f['main'])
    cv.disc(x + 3, y + s - 3, 3, f['main'])
    cv.disc(x + s - 3, y + s - 3, 3, f['main'])
    cv.polygon([(x + s * 0.22, y + s * 0.7), (x + s * 0.55, y + s * 0.18), (x + s * 0.8, y + s * 0.3),
                (x + s * 0.47, y + s * 0.82)], WHITE)
    cv.disc(x + s * 0.76, y + s * 0.74, s * 0.1, f['accent'])


def logo_support(fam):
    """193 x 94 card of the Support page; the lower half stays white for the
    model name the page writes there."""
    w, h = 193, 94
    cv = Canvas(w, h, WHITE)
    f = FAMILIES[fam]
    es, scale = 30, 3
    tw = text_width(f['name'], FONT5X7, scale, 1)
    x = (w - (es + 8 + tw)) // 2
    emblem(cv, x, 8, es, fam)
    cv.text(x + es + 8, 8 + (es - 21) // 2, f['name'], f['main'], FONT5X7, scale)
    cv.fill(12, 45, w - 12, 46, f['accent'])
    cv.frame(0, 0, w, h, GREY160)
    for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        cv.plot(cx, cy, MAGENTA)
    return cv


def logo_about(fam):
    """280 x 60 banner of the About box on the light grey key."""
    w, h = 280, 60
    cv = Canvas(w, h, LIGHT_GREY)
    f = FAMILIES[fam]
    emblem(cv, 10, 8, 44, fam)
    cv.text(66, 10, f['name'], f['main'], FONT5X7, 4)
    cv.fill(66, 42, 270, 44, f['accent'])
    cv.text(66, 48, 'PRINTER DRIVER', GREY48, FONT3X5, 2)
    return cv


# ---------------------------------------------------------------------------
# Cursor and program icon
# ---------------------------------------------------------------------------

# A pointing hand; '#' black, '.' white, anything else transparent.
HAND = [
    "      ##         ",
    "     #..#        ",
    "     #..#        ",
    "     #..#        ",
    "     #..#        ",
    "     #..###      ",
    "     #..#..###   ",
    "     #..#..#..## ",
    " ### #..#..#..#.#",
    " #..##........#.#",
    " #...#..........#",
    "  #..#..........#",
    "  #.............#",
    "   #............#",
    "   #...........# ",
    "    #..........# ",
    "    #.........#  ",
    "     #........#  ",
    "     #........#  ",
    "     ##########  ",
]


def hand_cursor():
    cv = Canvas(32, 32)
    for y, row in enumerate(HAND):
        for x, ch in enumerate(row):
            if ch == '#':
                cv.plot(x + 4, y + 2, BLACK)
            elif ch == '.':
                cv.plot(x + 4, y + 2, WHITE)
    return cv, 4 + 6, 2  # hot spot at the finger tip


def program_icon(size):
    cv = Canvas(size, size)
    printer_icon(cv, 0, 0 if size == 32 else 0, size)
    return cv


# ---------------------------------------------------------------------------
# Printer pictures of the model libraries (and the fallback in the driver)
# ---------------------------------------------------------------------------

PRINTER_W, PRINTER_H = 112, 96

# Front face of the body and the depth of the oblique view.
BODY = (8, 24, 84, 70)
DEPTH = (20, -14)
# Clickable areas, each top-left, top-right, bottom-left, bottom-right.
TRAY1_AREA = ((12, 56), (80, 56), (12, 68), (80, 68))
LOWER_AREA = ((12, 76), (80, 76), (12, 89), (80, 89))
MP_AREA = ((16, 46), (78, 46), (6, 54), (68, 54))

MODELS = {
    'a': {'label': 'VL-N700K', 'body': GREY224, 'trim': BLUE},
    'b': {'label': 'XPJ-5560J', 'body': GREY208, 'trim': TEAL},
}


def box(cv, front, colour, edge=GREY64, side=GREY160, top=None):
    x0, y0, x1, y1 = front
    dx, dy = DEPTH
    if top is not None:
        pts = [(x0, y0), (x1, y0), (x1 + dx, y0 + dy), (x0 + dx, y0 + dy)]
        cv.polygon(pts, top)
        cv.outline(pts, edge)
    side_pts = [(x1, y0), (x1 + dx, y0 + dy), (x1 + dx, y1 + dy), (x1, y1)]
    cv.polygon(side_pts, side)
    cv.outline(side_pts, edge)
    cv.fill(x0, y0, x1 + 1, y1 + 1, colour)
    cv.frame(x0, y0, x1 + 1, y1 + 1, edge)


def cassette(cv, area, colour, edge, handle):
    (x0, y0), (x1, _), (_, y1), _ = area
    cv.fill(x0, y0, x1 + 1, y1 + 1, colour)
    cv.frame(x0, y0, x1 + 1, y1 + 1, edge)
    mx = (x0 + x1) // 2
    cv.fill(mx - 8, y0 + 4, mx + 9, y0 + 7, handle)


def area_polygon(cv, pts, c):
    """Fills the pixels whose own coordinates lie inside pts, the test the
    page applies to the mouse position, so a drawn tray never strays out of
    its clickable area."""
    cv.polygon([(x + 0.5, y + 0.5) for x, y in pts], c)


def mp_tray(cv, colour, edge):
    tl, tr, bl, br = MP_AREA
    area_polygon(cv, [tl, tr, br, bl], edge)
    # The same shape one pixel in from each edge.
    area_polygon(cv, [(tl[0] + 1.5, tl[1] + 1), (tr[0] - 1.5, tr[1] + 1), (br[0] - 1.5, br[1] - 1),
                      (bl[0] + 1.5, bl[1] - 1)], colour)
    # A sheet lying on the open tray.
    area_polygon(cv, [(tl[0] + 10, tl[1] + 2), (tr[0] - 12, tr[1] + 2), (br[0] - 16, br[1] - 2),
                      (bl[0] + 8, bl[1] - 2)], WHITE)


def printer_base(model, compact=False):
    m = MODELS[model]
    cv = Canvas(PRINTER_W, PRINTER_H)
    x0, y0, x1, y1 = BODY
    box(cv, BODY, m['body'], top=GREY240)
    # Output tray on the top with a printed sheet in it.
    dx, dy = DEPTH
    cv.polygon([(x0 + 14, y0 - 2), (x1 - 18, y0 - 2), (x1 - 18 + dx * 0.7, y0 - 2 + dy * 0.7),
                (x0 + 14 + dx * 0.7, y0 - 2 + dy * 0.7)], GREY128)
    cv.polygon([(x0 + 20, y0 - 4), (x1 - 24, y0 - 4), (x1 - 24 + dx * 0.6, y0 - 4 + dy * 0.6),
                (x0 + 20 + dx * 0.6, y0 - 4 + dy * 0.6)], WHITE)
    cv.outline([(x0 + 20, y0 - 4), (x1 - 24, y0 - 4), (x1 - 24 + dx * 0.6, y0 - 4 + dy * 0.6),
                (x0 + 20 + dx * 0.6, y0 - 4 + dy * 0.6)], GREY160)
    # Control panel: display and keys.
    cv.fill(x1 - 16, y0 + 4, x1 - 3, y0 + 11, DARK_GREEN)
    cv.fill(x1 - 15, y0 + 5, x1 - 4, y0 + 10, LIGHT_GREEN)
    cv.fill(x1 - 16, y0 + 13, x1 - 13, y0 + 16, GREEN)
    cv.fill(x1 - 11, y0 + 13, x1 - 8, y0 + 16, GREY96)
    cv.fill(x1 - 6, y0 + 13, x1 - 3, y0 + 16, GREY96)
    # Trim line and model name.
    cv.fill(x0 + 1, y0 + 19, x1, y0 + 21, m['trim'])
    cv.text(x0 + 3, y0 + 6, m['label'], GREY48, FONT5X7, 1)
    # Multipurpose tray (opened) and tray 1.
    if not compact:
        cv.fill(MP_AREA[0][0], MP_AREA[0][1] - 2, MP_AREA[1][0] + 1, MP_AREA[0][1], GREY64)
        mp_tray(cv, GREY160, GREY64)
    cassette(cv, TRAY1_AREA, GREY160, GREY64, GREY96)
    return cv


def lower_tray_unit(model, highlight=False):
    m = MODELS[model]
    cv = Canvas(PRINTER_W, PRINTER_H)
    x0, _, x1, y1 = BODY
    if not highlight:
        box(cv, (x0, y1 + 1, x1, 92), m['body'])
        cassette(cv, LOWER_AREA, GREY160, GREY64, GREY96)
    else:
        cassette(cv, LOWER_AREA, YELLOW, RED, ORANGE)
    return cv


def tray1_highlight(model):
    cv = Canvas(PRINTER_W, PRINTER_H)
    cassette(cv, TRAY1_AREA, YELLOW, RED, ORANGE)
    return cv


def mp_highlight(model):
    cv = Canvas(PRINTER_W, PRINTER_H)
    mp_tray(cv, YELLOW, RED)
    return cv


# ---------------------------------------------------------------------------
# The pictures by resource id
# ---------------------------------------------------------------------------

def common_pictures():
    out = {}
    for kind in range(6):
        out[13040 + kind] = panel_icon(kind)
    reduced = [37, 62, 87]
    for i, pct in enumerate(reduced):
        out[13046 + 2 * i] = layout_reduced(False, pct)
        out[13047 + 2 * i] = layout_reduced(True, pct)
    out[13052] = layout_full(False)
    out[13053] = layout_full(True)
    for i, pct in enumerate([113, 138, 163, 188, 250, 350]):
        out[13195 + 2 * i] = layout_enlarged(False, pct)
        out[13196 + 2 * i] = layout_enlarged(True, pct)
    for i, pages in enumerate([1, 2, 4, 9, 16, 25]):
        out[13066 + i] = layout_pages(False, pages)
        out[13076 + i] = layout_pages(True, pages)
    for i, tiles in enumerate([2, 3, 4, 5]):
        out[13072 + i] = layout_poster(False, tiles)
        out[13082 + i] = layout_poster(True, tiles)
    out[13054] = copies(True)
    out[13055] = copies(False)
    for i, (mirror, reverse) in enumerate([(False, False), (True, False), (False, True), (True, True)]):
        out[13056 + i] = page_image(True, mirror, reverse)
        out[13114 + i] = page_image(False, mirror, reverse)
    out[13060] = resolution('fine', False)
    out[13061] = resolution('fine', True)
    out[13062] = resolution('600', False)
    out[13063] = resolution('600', True)
    out[13064] = resolution('300', False)
    out[13065] = resolution('300', True)
    out[13087] = duplex(False, None)
    out[13094] = duplex(True, None)
    for t in range(6):
        out[13088 + t] = duplex(False, t)
        out[13095 + t] = duplex(True, t)
    out[13102] = support_icon('support')
    out[13103] = support_icon('config')
    out[13104] = support_icon('font')
    out[13105] = support_icon('check')
    out[13106] = support_icon('update')
    out[13107] = support_icon('update', disabled=True)
    out[13108] = support_icon('support', disabled=True)
    out[13151] = info_icon()
    out[13022] = plain_square('grey')
    out[13023] = plain_square('portrait')
    out[222] = plain_square('landscape')
    # The driver's own copy of the printer picture and its overlays stand in
    # when the model library is missing.
    out[13118] = printer_base('a')
    out[13119] = lower_tray_unit('a')
    out[13131] = tray1_highlight('a')
    out[13132] = lower_tray_unit('a', highlight=True)
    out[13136] = mp_highlight('a')
    return out


def family_pictures(fam):
    return {13101: logo_support(fam), 13152: logo_about(fam)}


def model_pictures(model):
    return {
        13118: printer_base(model),
        13119: lower_tray_unit(model),
        13131: tray1_highlight(model),
        13132: lower_tray_unit(model, highlight=True),
        13136: mp_highlight(model),
        13210: printer_base(model, compact=True),
    }


def geometry_rc(model):
    """The model library's picture geometry, taken from the same numbers the
    printer picture is drawn with: width, height and six areas Q0-Q5 of four
    corners each (32-bit values). Q0 tray 1, Q1 the lower tray unit, Q5 the
    multipurpose tray; Q2-Q4 (further trays of other models) stay all zero."""
    areas = [TRAY1_AREA, LOWER_AREA, None, None, None, MP_AREA]
    lines = ['// Drawn by draw_pictures.py with the printer picture of this model library.',
             'IDR_MODEL_PICTURE_GEOMETRY RCDATA',
             'BEGIN',
             '    %dL, %dL,  // picture width, height (pixels)' % (PRINTER_W, PRINTER_H)]
    names = ['tray 1', 'lower tray unit', 'none', 'none', 'none', 'multipurpose tray']
    for i, area in enumerate(areas):
        pts = area or ((0, 0),) * 4
        values = ', '.join('%dL, %dL' % p for p in pts)
        sep = ',' if i < len(areas) - 1 else ' '
        lines.append('    %s%s  // Q%d %s: top-left, top-right, bottom-left, bottom-right' % (values, sep, i, names[i]))
    lines.append('END')
    return ('\n'.join(lines) + '\n').encode('ascii')


def all_files():
    """Every output file as {relative path: bytes}."""
    files = {}
    for rid, cv in common_pictures().items():
        files['common/%d.bmp' % rid] = cv.bmp()
    for fam in ('a', 'b'):
        for rid, cv in family_pictures(fam).items():
            files['family_%s/%d.bmp' % (fam, rid)] = cv.bmp()
        for rid, cv in model_pictures(fam).items():
            files['model_%s/%d.bmp' % (fam, rid)] = cv.bmp()
        files['model_%s/model_geometry.rc' % fam] = geometry_rc(fam)
    hand, hx, hy = hand_cursor()
    files['common/13086.cur'] = cur(hand, hx, hy)
    files['common/64062.ico'] = ico([program_icon(32), program_icon(16)])
    return files


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    for rel, data in sorted(all_files().items()):
        path = os.path.join(outdir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Unchanged files keep their time, so nothing downstream rebuilds.
        try:
            with open(path, 'rb') as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        with open(path, 'wb') as f:
            f.write(data)
    with open(os.path.join(outdir, 'pictures.stamp'), 'w') as f:
        f.write('done\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
