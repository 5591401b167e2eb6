#!/usr/bin/env python3
"""Writes dated.xlsx: a simple sheet (names in row 1, row names in column
A) whose column B the workbook shows as dates and times: B2 with the
built-in date format 14, B3 with a date-and-time format of its own, B4
with a time format of its own. Column D holds plain numbers under formats
of its own that show no date (decimals, a colour, a quoted "d"). Run it
again to rebuild the fixture."""
import zipfile

CT = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>"""

RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>"""

WB_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr/><sheets><sheet name="Field" sheetId="1" r:id="rId1"/></sheets></workbook>"""

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="5"><numFmt numFmtId="164" formatCode="yyyy\\-mm\\-dd\\ hh:mm"/><numFmt numFmtId="165" formatCode="h:mm"/><numFmt numFmtId="166" formatCode="0.00"/><numFmt numFmtId="167" formatCode="[Red]0.0"/><numFmt numFmtId="168" formatCode="&quot;d &quot;0"/></numFmts><cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs><cellXfs count="7"><xf numFmtId="0" xfId="0"/><xf numFmtId="14" xfId="0" applyNumberFormat="1"/><xf numFmtId="164" xfId="0" applyNumberFormat="1"/><xf numFmtId="165" xfId="0" applyNumberFormat="1"/><xf numFmtId="166" xfId="0" applyNumberFormat="1"/><xf numFmtId="167" xfId="0" applyNumberFormat="1"/><xf numFmtId="168" xfId="0" applyNumberFormat="1"/></cellXfs></styleSheet>"""


def s(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def n(ref, value, style=0):
    return '<c r="%s" s="%d"><v>%s</v></c>' % (ref, style, value)


ROWS = [
    [s("A1", "Plot"), s("B1", "Sampled"), s("C1", "Sp1"), s("D1", "Sp2")],
    [s("A2", "P1"), n("B2", "43968", 1), n("C2", "1"), n("D2", "2.5", 4)],
    [s("A3", "P2"), n("B3", "43969.5", 2), n("C3", "3"), n("D3", "4", 5)],
    [s("A4", "P3"), n("B4", "0.25", 3), n("C4", "5"), n("D4", "6", 6)],
]
SHEET = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
         '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' +
         "".join('<row r="%d">%s</row>' % (i + 1, "".join(r)) for i, r in enumerate(ROWS)) +
         "</sheetData></worksheet>")

with zipfile.ZipFile("dated.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in (("[Content_Types].xml", CT), ("_rels/.rels", RELS),
                       ("xl/_rels/workbook.xml.rels", WB_RELS), ("xl/workbook.xml", WORKBOOK),
                       ("xl/styles.xml", STYLES), ("xl/worksheets/sheet1.xml", SHEET)):
        zinfo = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
        zinfo.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(zinfo, text)
