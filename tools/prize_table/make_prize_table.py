#!/usr/bin/env python3
"""Writes the shipped prize table Loto6Prizes.csv from the published results.

prizes.csv holds draw,rank1..rank5 (yen per winning ticket, empty where no ticket won the
rank); winners.csv holds draw,winners1..winners5,carryover. The two are checked against each
other: a rank has an amount exactly when it had winners. The amounts are checked as the
program checks them: 5等 is 1,000 yen, and a rank pays at least what any rank below it pays,
except that 2等 may pass 1等 and 3等 may pass 2等. The table keeps the prize columns, ASCII with
CR LF like the program's other text files.

usage: make_prize_table.py prizes.csv winners.csv Loto6Prizes.csv
"""
import csv
import sys


def check_amounts(draw, amounts):
    if amounts[4] is not None and amounts[4] != 1000:
        sys.exit("draw %d: 5等 is %d, not 1000" % (draw, amounts[4]))
    for high in range(5):
        for low in range(high + 1, 5):
            may_pass = low == high + 1 and low <= 2
            if amounts[high] and amounts[low] and amounts[low] > amounts[high] and not may_pass:
                sys.exit("draw %d: rank %d pays more than rank %d" % (draw, low + 1, high + 1))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[1], newline="", encoding="utf-8") as f:
        prizes = {int(r["draw"]): r for r in csv.DictReader(f)}
    with open(sys.argv[2], newline="", encoding="utf-8") as f:
        winners = {int(r["draw"]): r for r in csv.DictReader(f)}
    if set(prizes) != set(winners):
        sys.exit("prizes and winners cover different draws")
    lines = ["draw,rank1,rank2,rank3,rank4,rank5"]
    for draw in sorted(prizes):
        row = [str(draw)]
        for rank in range(1, 6):
            amount = prizes[draw]["rank%d" % rank].strip()
            count = int(winners[draw]["winners%d" % rank])
            if (amount == "") != (count == 0):
                sys.exit("draw %d rank %d: amount %r with %d winners" % (draw, rank, amount, count))
            if amount and (not amount.isdigit() or int(amount) <= 0):
                sys.exit("draw %d rank %d: bad amount %r" % (draw, rank, amount))
            row.append(str(int(amount)) if amount else "")
        check_amounts(draw, [int(a) if a else None for a in row[1:]])
        lines.append(",".join(row))
    with open(sys.argv[3], "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
