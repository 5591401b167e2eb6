#!/usr/bin/env python3
"""Writes other_program.xlsx: a workbook laid out as LibreOffice Calc 7
writes one (its part names, relationship ids, namespace prefixes, shared
strings with rich-text runs and phonetic runs, a formula with its cached
value, a boolean, an inline string, a second sheet and a chart sheet that
holds no cells). The first sheet holds a 3 x 2 matrix in the full layout
with a categorical column. Run it again to rebuild the fixture."""
import zipfile

CT = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>"""

RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/></Relationships>"""

WB_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><fileVersion appName="Calc"/><workbookPr backupFile="false" showObjects="all" date1904="false"/><bookViews><workbookView activeTab="0"/></bookViews><sheets><sheet name="Plots 2024" sheetId="1" state="visible" r:id="rId2"/><sheet name="Chart1" sheetId="2" r:id="rId3"/><sheet name="Notes" sheetId="3" state="visible" r:id="rId4"/></sheets><calcPr iterateCount="100" refMode="A1" iterate="false" iterateDelta="0.001"/></workbook>"""

# Shared strings: 0 Plots, 1 Species, 2 Q, 3 C, 4 Acer (rich text), 5 Site,
# 6 P1, 7 P2, 8 north, 9 south, 10 Ähre (with a phonetic run to skip)
SST = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="14" uniqueCount="11"><si><t xml:space="preserve">Plots</t></si><si><t xml:space="preserve">Species</t></si><si><t xml:space="preserve">Q</t></si><si><t xml:space="preserve">C</t></si><si><r><rPr><b val="true"/><sz val="10"/><rFont val="Arial"/><family val="2"/></rPr><t xml:space="preserve">Ac</t></r><r><rPr><sz val="10"/><rFont val="Arial"/><family val="2"/></rPr><t xml:space="preserve">er</t></r></si><si><t xml:space="preserve">Site</t></si><si><t xml:space="preserve">P1</t></si><si><t xml:space="preserve">P2</t></si><si><t xml:space="preserve">north</t></si><si><t xml:space="preserve">south</t></si><si><t>\u00c4hre</t><rPh sb="0" eb="1"><t>ahre</t></rPh></si></sst>"""

SHEET1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetPr filterMode="false"><pageSetUpPr fitToPage="false"/></sheetPr><dimension ref="A1:C7"/><sheetViews><sheetView showFormulas="false" showGridLines="true" workbookViewId="0"><selection pane="topLeft" activeCell="A1" sqref="A1"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight="12.8"/><cols><col min="1" max="3" width="11.52" customWidth="false"/></cols><sheetData><row r="1" customFormat="false" ht="12.8" hidden="false"><c r="A1" s="0" t="n"><v>3</v></c><c r="B1" s="0" t="s"><v>0</v></c></row><row r="2" customFormat="false" ht="12.8"><c r="A2" s="0" t="n"><f>COUNTA(C4:C4)+1</f><v>2</v></c><c r="B2" s="0" t="s"><v>1</v></c></row><row r="3" customFormat="false" ht="12.8"><c r="B3" s="0" t="s"><v>2</v></c><c r="C3" s="0" t="s"><v>3</v></c></row><row r="4" customFormat="false" ht="12.8"><c r="A4" s="0"/><c r="B4" s="0" t="s"><v>4</v></c><c r="C4" s="0" t="s"><v>5</v></c></row><row r="5" customFormat="false" ht="12.8"><c r="A5" s="0" t="s"><v>6</v></c><c r="B5" s="0" t="n"><v>1.5</v></c><c r="C5" s="0" t="s"><v>8</v></c></row><row r="6" customFormat="false" ht="12.8"><c r="A6" s="0" t="s"><v>7</v></c><c r="B6" s="0" t="n"><v>0.25</v></c><c r="C6" s="0" t="s"><v>9</v></c></row><row r="7" customFormat="false" ht="12.8"><c r="A7" s="0" t="inlineStr"><is><t>P3</t></is></c><c r="B7" s="0" t="n"><v>1E-3</v></c><c r="C7" s="0" t="str"><f>LOWER("NORTH")</f><v>north</v></c></row></sheetData><pageMargins left="0.7875" right="0.7875" top="1.05277777777778" bottom="1.05277777777778" header="0.7875" footer="0.7875"/></worksheet>"""

SHEET2 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="2"><c r="B2" t="s"><v>10</v></c><c r="C2" t="b"><v>1</v></c></row></sheetData></worksheet>"""

with zipfile.ZipFile("other_program.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", CT)
    z.writestr("_rels/.rels", RELS)
    z.writestr("xl/_rels/workbook.xml.rels", WB_RELS)
    z.writestr("xl/workbook.xml", WORKBOOK)
    z.writestr("xl/sharedStrings.xml", SST.encode("utf-8"))
    z.writestr("xl/worksheets/sheet1.xml", SHEET1)
    z.writestr("xl/worksheets/sheet2.xml", SHEET2)
    z.writestr("xl/styles.xml", '<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>')
    z.writestr("docProps/core.xml", '<?xml version="1.0"?><cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"/>')
