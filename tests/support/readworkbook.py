"""Prints an .xlsx workbook as a spreadsheet program reads it, as JSON: its sheets in
order, each with its name, its non-empty cells ("A1": value; numbers as numbers, text
as text) and the number formats of those not shown in the general format. Used by the tests' workbook read-back (workbookreader.h)."""

import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path, data_only=True)
    sheets = [{"name": sheet.title,
               "cells": {cell.coordinate: cell.value
                         for row in sheet.iter_rows() for cell in row if cell.value is not None},
               "formats": {cell.coordinate: cell.number_format
                           for row in sheet.iter_rows() for cell in row
                           if cell.value is not None and cell.number_format != "General"}}
              for sheet in book.worksheets]
    json.dump({"sheets": sheets}, sys.stdout, default=str)


if __name__ == "__main__":
    main(sys.argv[1])
