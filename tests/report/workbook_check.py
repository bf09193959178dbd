"""Reads a workbook back with openpyxl and prints what the tests compare, as JSON.

    workbook_check.py read PATH   sheets, cells, styles, comments, merges, columns, raw
                                  values, part digests, content-type overrides, the
                                  workbook's relationship targets, the entry counts of
                                  the style lists, openpyxl's warnings, and faults:
                                  elements of no namespace in the parts that register
                                  sheets and styles, style counts that are wrong
    workbook_check.py make PATH   a workbook of openpyxl's own: two sheets, one formatted
                                  and with a comment, plus a calculation chain
    workbook_check.py prefixed PATH  that workbook with its workbook, styles,
                                  relationships and content types written with prefixes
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


def raw_values(archive):
    """The <v> text of every cell, per sheet name, as the file holds it."""
    book = ET.fromstring(archive.read("xl/workbook.xml"))
    rels = ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
    out = {}
    for sheet in book.iter(MAIN + "sheet"):
        target = targets[sheet.get(REL_ID)]
        part = target[1:] if target.startswith("/") else posixpath.normpath("xl/" + target)
        root = ET.fromstring(archive.read(part))
        out[sheet.get("name")] = {c.get("r"): c.findtext(MAIN + "v") for c in root.iter(MAIN + "c")
                                  if c.find(MAIN + "v") is not None}
    return out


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
        raw = raw_values(archive)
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
        sheets[ws.title] = {
            "cells": cells, "styles": styles, "comments": comments, "raw": raw[ws.title],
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
    else:
        make_zip(target)
