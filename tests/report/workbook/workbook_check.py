"""Reads a workbook back with openpyxl and prints what the tests compare, as JSON.

    workbook_check.py read PATH   sheets, cells, styles, comments, merges, columns, page
                                  setup, the chart parts a sheet's drawing reaches, the
                                  order of a sheet's elements, raw values, part digests, content-type overrides, the
                                  workbook's relationship targets, the entry counts of
                                  the style lists, openpyxl's warnings, and faults:
                                  elements of no namespace in the parts that register
                                  sheets and styles, style counts that are wrong
    workbook_check.py make PATH   a workbook of openpyxl's own: two sheets, one formatted
                                  and with a comment, plus a calculation chain
    workbook_check.py prefixed PATH  that workbook with its workbook, styles,
                                  relationships and content types written with prefixes
    workbook_check.py charted PATH  a sheet "清单" with a chart of its cells, a comment, a
                                  merge, page setup, print options, a header and widths,
                                  beside a sheet "其他"
    workbook_check.py summed PATH  a sheet "Sum" holding =SUM(Data!A1:A3) with its stored
                                  result 6, before a sheet "Data" of 1, 2, 3; without the
                                  flag that makes a spreadsheet calculate again on opening
    workbook_check.py zip PATH    a zip archive that is not a workbook
"""
import hashlib
import json
import posixpath
import sys
import warnings
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils.escape import unescape

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
REL_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
NAMESPACES = {"x": MAIN[1:-1], "r": REL_ID[1:REL_ID.index("}")], "pr": REL[1:-1],
              "ct": "http://schemas.openxmlformats.org/package/2006/content-types"}
REGISTERING = {"xl/workbook.xml": "x", "xl/styles.xml": "x", "xl/_rels/workbook.xml.rels": "pr",
               "[Content_Types].xml": "ct"}
STYLE_LISTS = ("numFmts", "fonts", "fills", "borders", "cellXfs")


def color(c):
    return c.rgb if c is not None and c.type == "rgb" else None


def style(cell):
    f, a, b = cell.font, cell.alignment, cell.border
    fill = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None
    return {
        "font": f.name, "size": f.sz, "bold": bool(f.b), "color": color(f.color), "fill": fill,
        "horizontal": a.horizontal, "vertical": a.vertical, "format": cell.number_format,
        "borders": [s.style for s in (b.left, b.right, b.top, b.bottom)],
    }


def sheet_parts(archive):
    """The part of each sheet, by sheet name."""
    book = ET.fromstring(archive.read("xl/workbook.xml"))
    targets = related(archive, "xl/workbook.xml")
    return {sheet.get("name"): targets[sheet.get(REL_ID)] for sheet in book.iter(MAIN + "sheet")}


def related(archive, part):
    """The parts a part's relationships point to, by relationship id."""
    folder = posixpath.dirname(part)
    rels = posixpath.join(folder, "_rels", posixpath.basename(part) + ".rels")
    if rels not in archive.namelist():
        return {}
    out = {}
    for r in ET.fromstring(archive.read(rels)).iter(REL + "Relationship"):
        target = r.get("Target")
        if r.get("TargetMode") != "External":
            out[r.get("Id")] = target[1:] if target.startswith("/") else posixpath.normpath(f"{folder}/{target}")
    return out


def raw_values(archive, part):
    """The <v> text of every cell, as the file holds it."""
    root = ET.fromstring(archive.read(part))
    return {c.get("r"): c.findtext(MAIN + "v") for c in root.iter(MAIN + "c") if c.find(MAIN + "v") is not None}


def charts(archive, part):
    """The existing chart parts that the sheet's <drawing> reaches through existing parts."""
    names = set(archive.namelist())
    drawing = ET.fromstring(archive.read(part)).find(MAIN + "drawing")
    target = None if drawing is None else related(archive, part).get(drawing.get(REL_ID))
    if target not in names:
        return []
    return sorted(t for t in related(archive, target).values() if t in names and "/charts/" in t)


def elements(archive, part):
    return [e.tag.split("}")[-1] for e in ET.fromstring(archive.read(part))]


def page(ws):
    setup, fit = ws.page_setup, ws.sheet_properties.pageSetUpPr
    return {"orientation": setup.orientation, "fitToWidth": setup.fitToWidth,
            "fitToPage": None if fit is None else fit.fitToPage, "gridLines": ws.print_options.gridLines,
            "left": ws.page_margins.left, "header": ws.oddHeader.center.text}


def style_counts(archive):
    root = ET.fromstring(archive.read("xl/styles.xml"))
    counts, faults = {}, []
    for name in STYLE_LISTS:
        found = root.find(MAIN + name)
        counts[name] = 0 if found is None else len(found)
        if found is not None and found.get("count") not in (None, str(len(found))):
            faults.append(f"{name} count {found.get('count')} for {len(found)} entries")
    return counts, faults


def unqualified(archive):
    """Elements in no namespace, which a reader does not see as what they are named."""
    return [f"{part}: <{e.tag}>" for part in REGISTERING
            for e in ET.fromstring(archive.read(part)).iter() if not e.tag.startswith("{")]


def read(path):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        book = openpyxl.load_workbook(path)
    with zipfile.ZipFile(path) as archive:
        parts = {n: hashlib.sha256(archive.read(n)).hexdigest() for n in archive.namelist()}
        sheet_xml = {name: (raw_values(archive, part), charts(archive, part), elements(archive, part))
                     for name, part in sheet_parts(archive).items()}
        types = ET.fromstring(archive.read("[Content_Types].xml"))
        overrides = [o.get("PartName") for o in types if o.tag.endswith("Override")]
        rels = ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))
        targets = [r.get("Target") for r in rels]
        counts, faults = style_counts(archive)
        faults += unqualified(archive)
    sheets = {}
    for ws in book.worksheets:
        cells, styles, comments = {}, {}, {}
        for row in ws.iter_rows():
            for cell in row:
                if not hasattr(cell, "column_letter"):
                    continue  # covered by a merge
                value = cell.value
                if isinstance(value, str):
                    value = unescape(value)  # as a spreadsheet reads _xHHHH_
                if value is not None:
                    cells[cell.coordinate] = value
                if cell.has_style:
                    styles[cell.coordinate] = style(cell)
                if cell.comment is not None:
                    comments[cell.coordinate] = cell.comment.text
        raw, drawn, order = sheet_xml[ws.title]
        sheets[ws.title] = {
            "cells": cells, "styles": styles, "comments": comments, "raw": raw, "charts": drawn,
            "elements": order, "page": page(ws),
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "columns": {k: {"width": d.width, "hidden": bool(d.hidden)}
                        for k, d in ws.column_dimensions.items() if d.customWidth or d.hidden},
        }
    return {"warnings": [str(w.message) for w in caught], "sheets": book.sheetnames,
            "parts": parts, "overrides": overrides, "targets": targets, "styles": counts, "faults": faults,
            "data": sheets}


def make(path):
    book = openpyxl.Workbook()
    data = book.active
    data.title = "数据"
    data["A1"] = "标题"
    data["A1"].font = Font(name="Arial", size=16, bold=True, color="FF112233")
    data["A1"].alignment = Alignment(horizontal="center")
    data["A1"].comment = Comment("批注", "财务")
    data.merge_cells("A1:C1")
    data.append(["名称", "金额", "日期"])
    for i in range(1, 6):
        data.append([f"项目{i}", i * 1.25, f"2024-01-0{i}"])
    data["B3"].number_format = "0.00"
    data["A2"].fill = PatternFill("solid", fgColor="FFFFCC00")
    thin = Side(style="thin")
    data["B2"].border = Border(left=thin, right=thin, top=thin, bottom=thin)
    data.column_dimensions["A"].width = 20
    data.column_dimensions["C"].hidden = True
    other = book.create_sheet("Other")
    other["A1"] = "其他"
    other["B2"] = 42
    other["B2"].font = Font(italic=True, size=9)
    other["B3"] = "=B2*2"
    book.save(path)
    add_calculation_chain(path)


def add_calculation_chain(path):
    """What a spreadsheet adds when it saves formulas; openpyxl writes none."""
    with zipfile.ZipFile(path) as archive:
        parts = {n: archive.read(n) for n in archive.namelist()}
    parts["xl/calcChain.xml"] = (b'<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                                 b'<c r="B3" i="2"/></calcChain>')
    parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].replace(
        b"</Relationships>", b'<Relationship Id="rId99" Type="http://schemas.openxmlformats.org/officeDocument/'
        b'2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>')
    parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(
        b"</Types>", b'<Override PartName="/xl/calcChain.xml" ContentType="application/'
        b'vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in parts.items():
            archive.writestr(name, content)


def make_prefixed(path):
    """As some SDK tools write: <x:workbook xmlns:x="..."><x:sheets><x:sheet .../>."""
    make(path)
    for prefix, uri in NAMESPACES.items():
        ET.register_namespace(prefix, uri)
    with zipfile.ZipFile(path) as archive:
        parts = {n: archive.read(n) for n in archive.namelist()}
    for part, prefix in REGISTERING.items():
        written = ET.tostring(ET.fromstring(parts[part]), encoding="UTF-8", xml_declaration=True)
        assert f"<{prefix}:".encode() in written, part
        parts[part] = written
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in parts.items():
            archive.writestr(name, content)


def make_charted(path):
    book = openpyxl.Workbook()
    ws = book.active
    ws.title = "清单"
    ws.append(["项目", "金额", "备注"])
    for i in range(1, 6):
        ws.append([f"项目{i}", i * 10, "旧"])
    ws["A2"].comment = Comment("批注", "财务")
    ws["A8"] = "合计"
    ws.merge_cells("A8:C8")
    chart = BarChart()
    chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=6), titles_from_data=True)
    chart.set_categories(Reference(ws, min_col=1, min_row=2, max_row=6))
    ws.add_chart(chart, "E2")
    ws.page_setup.orientation = "landscape"
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.print_options.gridLines = True
    ws.page_margins.left = 0.3
    ws.oddHeader.center.text = "月报"
    ws.column_dimensions["A"].width = 20
    ws.column_dimensions["H"].width = 30
    other = book.create_sheet("其他")
    other["A1"] = "其他"
    book.save(path)


def make_summed(path):
    book = openpyxl.Workbook()
    total = book.active
    total.title = "Sum"
    total["A1"] = "=SUM(Data!A1:A3)"
    data = book.create_sheet("Data")
    for row in range(1, 4):
        data.cell(row=row, column=1, value=row)
    book.save(path)
    with zipfile.ZipFile(path) as archive:
        parts = {n: archive.read(n) for n in archive.namelist()}
        sheet = sheet_parts(archive)["Sum"]
    parts[sheet] = parts[sheet].replace(b"<v></v>", b"<v>6</v>").replace(b"<v />", b"<v>6</v>")
    assert b"<v>6</v>" in parts[sheet], parts[sheet]
    parts["xl/workbook.xml"] = parts["xl/workbook.xml"].replace(b' fullCalcOnLoad="1"', b"")
    assert b"fullCalcOnLoad" not in parts["xl/workbook.xml"]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in parts.items():
            archive.writestr(name, content)


def make_export_summed(path):
    """A first sheet summing the counts and amounts that the grid export writes into "领用"."""
    book = openpyxl.Workbook()
    total = book.active
    total.title = "Sum"
    total["A1"] = "=SUM(领用!B6:B7)"
    total["B1"] = "=SUM(领用!C6:C7)"
    book.create_sheet("领用")
    book.save(path)


def make_zip(path):
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("readme.txt", "not a workbook")


if __name__ == "__main__":
    mode, target = sys.argv[1], sys.argv[2]
    if mode == "read":
        json.dump(read(target), sys.stdout, ensure_ascii=False)
    elif mode == "make":
        make(target)
    elif mode == "prefixed":
        make_prefixed(target)
    elif mode == "charted":
        make_charted(target)
    elif mode == "summed":
        make_summed(target)
    elif mode == "export_summed":
        make_export_summed(target)
    else:
        make_zip(target)
