#!/usr/bin/env python3
"""Writes biff8.xls: a small Excel 97-2003 workbook written from the
published BIFF8 and compound-file layouts (no spreadsheet program
involved). Sheet "Plots" holds a 2 x 2 matrix in the full layout: counts,
entity names, types, column names (shared strings) and number cells;
sheet "Other" holds one label. Run it again to rebuild the fixture."""
import struct

def rec(rid, data=b""):
    return struct.pack("<HH", rid, len(data)) + data

def ustr16(s):  # string with 16-bit length, compressed (8-bit) characters
    b = s.encode("latin-1")
    return struct.pack("<HB", len(b), 0) + b

def ustr8(s):
    b = s.encode("latin-1")
    return struct.pack("<BB", len(b), 0) + b

strings = ["Plots", "Species", "Q", "Acer", "Pinus", "P1", "P2", "note"]
sst = struct.pack("<II", len(strings), len(strings)) + b"".join(ustr16(s) for s in strings)

def bof(kind):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))

def xf(parent_style):
    # font 0, format 0 (General), style or cell XF
    attrs = 0xFFF5 if parent_style else 0x0001
    return rec(0x00E0, struct.pack("<HHHHHHIH", 0, 0, attrs, 0x0020, 0, 0, 0, 0x20C0))

font = rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + ustr8("Arial"))

def number(r, c, v):
    return rec(0x0203, struct.pack("<HHHd", r, c, 15, v))

def labelsst(r, c, i):
    return rec(0x00FD, struct.pack("<HHHI", r, c, 15, i))

def sheet(cells, rows, cols):
    body = bof(0x0010) + rec(0x0200, struct.pack("<IIHHH", 0, rows, 0, cols, 0))
    body += b"".join(cells) + rec(0x000A)
    return body

sheet1 = sheet([
    number(0, 0, 2), labelsst(0, 1, 0),
    number(1, 0, 2), labelsst(1, 1, 1),
    labelsst(2, 1, 2), labelsst(2, 2, 2),
    labelsst(3, 1, 3), labelsst(3, 2, 4),
    labelsst(4, 0, 5), number(4, 1, 1.5), number(4, 2, 0),
    labelsst(5, 0, 6), number(5, 1, 10), number(5, 2, 0.25),
], 6, 3)
sheet2 = sheet([labelsst(1, 1, 7)], 2, 2)

def globals_(pos1, pos2):
    g = bof(0x0005) + rec(0x0042, struct.pack("<H", 1252)) + font * 5
    g += b"".join(xf(True) for _ in range(15)) + xf(False)
    g += rec(0x0085, struct.pack("<IBB", pos1, 0, 0) + ustr8("Plots"))
    g += rec(0x0085, struct.pack("<IBB", pos2, 0, 0) + ustr8("Other"))
    g += rec(0x00FC, sst) + rec(0x000A)
    return g

size = len(globals_(0, 0))
stream = globals_(size, size + len(sheet1)) + sheet1 + sheet2
stream += b"\0" * (4096 - len(stream)) if len(stream) < 4096 else b""  # no mini stream
nsec = (len(stream) + 511) // 512
stream += b"\0" * (nsec * 512 - len(stream))

# Compound file: header, then sector 0 the FAT, sector 1 the directory,
# sectors 2.. the Workbook stream.
ENDOFCHAIN, FATSECT, FREESECT = 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
fat = [FATSECT, ENDOFCHAIN] + [2 + i + 1 for i in range(nsec - 1)] + [ENDOFCHAIN]
fat += [FREESECT] * (128 - len(fat))
header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, ENDOFCHAIN, 0, ENDOFCHAIN, 0)
header += struct.pack("<I", 0) + struct.pack("<I", FREESECT) * 108

def direntry(name, kind, start, size, child=FREESECT):
    n = (name + "\0").encode("utf-16-le")
    return (n + b"\0" * (64 - len(n)) + struct.pack("<HBB", len(n), kind, 1)
            + struct.pack("<III", FREESECT, FREESECT, child) + b"\0" * 16 + struct.pack("<I", 0)
            + b"\0" * 16 + struct.pack("<III", start, size, 0))

directory = direntry("Root Entry", 5, ENDOFCHAIN, 0, child=1) + direntry("Workbook", 2, 2, len(stream))
directory += b"\0" * (512 - len(directory))
with open("biff8.xls", "wb") as f:
    f.write(header + struct.pack("<128I", *fat) + directory + stream)
