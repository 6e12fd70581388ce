"""The game's 16-bit Targa files for the end-to-end scripts' checks.

The scripts' inline Python imports it as frames (e2e_support.bash puts
this folder on PYTHONPATH): captures of frames (DOVRAK_CAPTURE) and the
sample set's pictures read into pixels with the top row first, and the
colour tests that several checks share.
"""
import glob
import os
import struct


def read(path):
    """Width, height and the 16-bit pixels in one tuple, the top row first."""
    d = open(path, 'rb').read()
    w, h = struct.unpack_from('<HH', d, 12)
    px = struct.unpack_from('<%dH' % (w * h), d, 18 + d[0])
    if not d[17] & 0x20:  # written bottom row first
        px = tuple(p for y in range(h - 1, -1, -1) for p in px[y * w:(y + 1) * w])
    return w, h, px


def rows(path):
    """Width, height and the pixels as a list of rows, the top row first."""
    w, h, px = read(path)
    return w, h, [px[y * w:(y + 1) * w] for y in range(h)]


def colours(path):
    """Width, height and the 15-bit colours (the top bit cleared) in one list."""
    w, h, px = read(path)
    return w, h, [p & 0x7FFF for p in px]


def channels(p):
    """The red, green and blue 5-bit channels of a pixel."""
    return (p >> 10) & 31, (p >> 5) & 31, p & 31


def golden(p):
    """The debriefing's golden letters (score and verdict)."""
    r, g, b = channels(p)
    return r >= 26 and g >= 20 and b < 12


def sheet(p):
    """The debriefing statistics sheet's light pixels."""
    return (p & 0x7FFF) > 0x4210


def captures(folder):
    """The frames captured into folder, in the order they were shown."""
    return sorted(glob.glob(os.path.join(folder, 'frame-*.tga')))


def count(rows, x0, y0, x1, y1, test):
    """How many pixels of the box from (x0, y0) to before (x1, y1) pass test."""
    return sum(1 for y in range(y0, y1) for p in rows[y][x0:x1] if test(p))


def last(folder, test):
    """The last capture in folder whose rows pass test, or '' where none does."""
    found = ''
    for f in captures(folder):
        if test(rows(f)[2]):
            found = f
    return found
