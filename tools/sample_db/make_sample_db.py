#!/usr/bin/env python3
"""Writes the sample draw database Zazo6DB.dat from a draws CSV (draw,date,n1..n6,bonus).

The file is eight arrays of Shift_JIS strings in the archive encoding: draw numbers, the
six main numbers, the bonus numbers. Numbers are written with two digits, as a download
stores them.

usage: make_sample_db.py draws.csv Zazo6DB.dat
"""
import csv
import struct
import sys


def count_bytes(n):
    return struct.pack("<H", n) if n < 0xFFFF else b"\xff\xff" + struct.pack("<I", n)


def string_bytes(text):
    data = text.encode("cp932")
    n = len(data)
    if n < 0xFF:
        prefix = bytes([n])
    elif n < 0xFFFE:
        prefix = b"\xff" + struct.pack("<H", n)
    else:
        prefix = b"\xff\xff\xff" + struct.pack("<I", n)
    return prefix + data


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    rows.sort(key=lambda r: int(r["draw"]))
    columns = [[r["draw"] for r in rows]]
    for key in ("n1", "n2", "n3", "n4", "n5", "n6", "bonus"):
        columns.append(["%02d" % int(r[key]) for r in rows])
    out = bytearray()
    for column in columns:
        out += count_bytes(len(column))
        for value in column:
            out += string_bytes(value)
    with open(sys.argv[2], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
