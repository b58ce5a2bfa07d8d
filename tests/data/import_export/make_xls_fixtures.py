#!/usr/bin/python3
"""Writes the legacy ".xls" (BIFF8) workbooks of the import tests.

The workbooks are committed beside this script; run it again (with Debian's
python3 and python3-xlwt, an independent writer of the legacy format) only
to change them. Text cells are written as text and numbers as number cells,
as a user's workbook would hold them.

  export_layout.xls         BasDat, ChrDat and CroDat as the export writes them
  older_layout.xls          CroDat with one column per marker; codes such as
                            "12.0" as text and as numbers; the A- symbol empty
  older_layout_one_cell.xls CroDat with each individual's codes in one cell
  renamed_sheet.xls         the export layout with BasDat named "Basic"

and three damaged copies of older_layout.xls, each with one byte changed,
on which FreeXL 1.0.6 (the workbench's ".xls" reader library) fails:

  damaged_heap_read.xls     it reads past a heap block and crashes (SEGV)
  damaged_stack_read.xls    it reads past a stack buffer while opening it
  damaged_leak.xls          it reads the file and leaks memory
"""
import os
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))


def save(name, sheets):
    book = xlwt.Workbook()
    for title, rows in sheets:
        sheet = book.add_sheet(title)
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is not None:
                    sheet.write(r, c, value)
    book.save(os.path.join(HERE, name))


BASDAT_COLUMNS = ["FileID", "Type", "Function", "Units", "ChrNum", "SampleSize", "Cross",
                  "TraitNum", "OTraitNum", "MissingTrait", "Genotype", "New_Format"]


def export_layout(basic_name):
    basic = [BASDAT_COLUMNS,
             [2024, "position", 1, "cM", 2, 4, "B1", 2, 1, ".", "2", "Yes"],
             [" ", " ", " ", " ", 3, " ", " ", " ", " ", " ", "1", " "],
             [" ", " ", " ", " ", "2", " ", " ", " ", " ", " ", "0", " "],
             [" ", " ", " ", " ", " ", " ", " ", " ", " ", " ", "12", " "],
             [" ", " ", " ", " ", " ", " ", " ", " ", " ", " ", "10", " "],
             [" ", " ", " ", " ", " ", " ", " ", " ", " ", " ", "-1", " "]]
    chromosomes = [["ChrLab", "MkLab", "MkPos"],
                   ["C1", "M1", 0],
                   ["C2", "M2", 12.5],
                   [" ", "M3", "30.250000"],
                   [" ", "M4", 0.0],
                   [" ", "M5", 8.125]]
    cross = [["Individual", "C1", "C2", "Height", "Weight", "Sex"],
             ["I1", "2 1 1 ", "1 2 ", 10.5, "1.000000", "M"],
             ["I2", "1 1 2 ", "2 2 ", ".", 2, "F"],
             ["I3", "2 -1 1 ", "1 1 ", "11.250000", 3.125, "M"],
             ["I4", "1 2 2 ", "-1 2 ", 9, ".", "F"]]
    return [(basic_name, basic), ("ChrDat", chromosomes), ("CroDat", cross)]


def older_layout():
    basic = [BASDAT_COLUMNS,
             [7, "position", 2, "cM", 2, 3, "SF2", 1, 0, "-", "2", "No"],
             [None, None, None, None, 3, None, None, None, None, None, "1"],
             [None, None, None, None, 5, None, None, None, None, None, "0"],
             [None, None, None, None, None, None, None, None, None, None, None],
             [None, None, None, None, None, None, None, None, None, None, "10"],
             [None, None, None, None, None, None, None, None, None, None, "-1"]]
    chromosomes = [["ChrLab", "MkLab", "MkPos"],
                   ["I", "A1", 0], ["II", "A2", 10], [None, "A3", 20],
                   [None, "B1", 0], [None, "B2", 5.5], [None, "B3", 11],
                   [None, "B4", 16.5], [None, "B5", 22]]
    cross = [["Individual", "A1", "A2", "A3", "B1", "B2", "B3", "B4", "B5", "Yield"],
             ["P1", "12.0", "-1.0", "2.0", 12, -1, 2, 1, 0, 4.5],
             ["P2", 2, 1, 0, "2", "1", "0", "12", "10", "-"],
             ["P3", 0.0, 1.0, 2.0, 10, 12, "-1", 1, 1, "5.25"]]
    return [("BasDat", basic), ("ChrDat", chromosomes), ("CroDat", cross)]


def older_layout_one_cell():
    sheets = older_layout()
    cross = [["Individual", "Codes", "Yield"],
             ["P1", "12 -1 2 12 -1 2 1 0", 4.5],
             ["P2", "2 1 0 2 1 0 12 10", "-"],
             ["P3", "0 1 2 10 12 -1 1 1", "5.25"]]
    return sheets[:2] + [("CroDat", cross)]


save("export_layout.xls", export_layout("BasDat"))
save("older_layout.xls", older_layout())
save("older_layout_one_cell.xls", older_layout_one_cell())
save("renamed_sheet.xls", export_layout("Basic"))


def damage(source, name, offset, value):
    with open(os.path.join(HERE, source), "rb") as workbook:
        data = bytearray(workbook.read())
    data[offset] = value
    with open(os.path.join(HERE, name), "wb") as workbook:
        workbook.write(data)


damage("older_layout.xls", "damaged_heap_read.xls", 2349, 0x61)
damage("older_layout.xls", "damaged_stack_read.xls", 5313, 0x42)
damage("older_layout.xls", "damaged_leak.xls", 1874, 0x34)
