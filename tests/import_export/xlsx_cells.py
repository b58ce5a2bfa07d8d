#!/usr/bin/env python3
"""A second reader of ".xlsx" workbooks for the export tests, built on
Python's own zip and XML modules: prints one sheet's cells, one line per row
from row 1 to the last row with a cell, the cells from column A to the row's
last cell joined by tabs (shared and inline strings as text, other values as
stored).

usage: xlsx_cells.py WORKBOOK SHEET
"""
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
REL_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def text_of(element):
    return "".join(t.text or "" for t in element.iter(MAIN + "t"))


def main(path, sheet_name):
    with zipfile.ZipFile(path) as book:
        workbook = ET.fromstring(book.read("xl/workbook.xml"))
        links = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
        targets = {link.get("Id"): link.get("Target") for link in links.iter(RELS + "Relationship")}
        sheet_id = next(sheet.get(REL_ID) for sheet in workbook.iter(MAIN + "sheet")
                        if sheet.get("name") == sheet_name)
        target = targets[sheet_id]
        part = target[1:] if target.startswith("/") else "xl/" + target
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            strings = ET.fromstring(book.read("xl/sharedStrings.xml"))
            shared = [text_of(item) for item in strings.iter(MAIN + "si")]
        rows = {}
        for cell in ET.fromstring(book.read(part)).iter(MAIN + "c"):
            letters, number = re.fullmatch(r"([A-Z]+)([0-9]+)", cell.get("r")).groups()
            column = 0
            for letter in letters:
                column = column * 26 + ord(letter) - ord("A") + 1
            kind = cell.get("t")
            value = cell.find(MAIN + "v")
            if kind == "s":
                text = shared[int(value.text)]
            elif kind == "inlineStr":
                text = text_of(cell.find(MAIN + "is"))
            else:
                text = value.text if value is not None else ""
            rows.setdefault(int(number), {})[column] = text
    out = []
    for row in range(1, max(rows, default=0) + 1):
        cells = rows.get(row, {})
        out.append("\t".join(cells.get(c, "") for c in range(1, max(cells, default=0) + 1)))
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
