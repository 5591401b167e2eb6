#!/usr/bin/env python3
"""Writes two small workbooks of the kind people lay out by hand, for the
simple workbook import. Run it again to rebuild them.

merged_header.xlsx: B1:C1 merged over "Trees", D1 "Sp3", A3:A4 merged over
"P2"; the covered cells are written empty, as spreadsheet programs write
them. Column C holds 2.5, 0.125 and 4 without a name of its own.

block_below_blank_rows.xlsx: a title in A1, rows 2 and 3 empty, and the
block at C4:E7 (names in D4:E4, plots in C5:C7)."""
import zipfile

CT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>"""

RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>"""

WB_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Plots" sheetId="1" r:id="rId1"/></sheets></workbook>"""


def cell(ref, value):
    if value is None:
        return '<c r="%s" s="1"/>' % ref
    if isinstance(value, str):
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value)
    return '<c r="%s"><v>%r</v></c>' % (ref, value)


def sheet(rows, merges):
    xml = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for number, cells in rows:
        xml.append('<row r="%d">' % number)
        xml.extend(cell(ref, value) for ref, value in cells)
        xml.append('</row>')
    xml.append('</sheetData>')
    if merges:
        xml.append('<mergeCells count="%d">' % len(merges))
        xml.extend('<mergeCell ref="%s"/>' % m for m in merges)
        xml.append('</mergeCells>')
    xml.append('</worksheet>')
    return "".join(xml)


def write(name, rows, merges=()):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/_rels/workbook.xml.rels", WB_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/worksheets/sheet1.xml", sheet(rows, list(merges)))


write("merged_header.xlsx", [
    (1, [("A1", "Plot"), ("B1", "Trees"), ("C1", None), ("D1", "Sp3")]),
    (2, [("A2", "P1"), ("B2", 1), ("C2", 2.5), ("D2", 0)]),
    (3, [("A3", "P2"), ("B3", 3), ("C3", 0.125), ("D3", 7)]),
    (4, [("A4", None), ("B4", 0), ("C4", 4), ("D4", 1.75)]),
], ["B1:C1", "A3:A4"])

write("block_below_blank_rows.xlsx", [
    (1, [("A1", "Survey 2024")]),
    (4, [("D4", "Carex"), ("E4", "Juncus")]),
    (5, [("C5", "P1"), ("D5", 1), ("E5", 2.5)]),
    (6, [("C6", "P2"), ("D6", 3), ("E6", 0.125)]),
    (7, [("C7", "P3"), ("D7", 0), ("E7", 4)]),
])
