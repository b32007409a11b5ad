#!/usr/bin/env python3
"""Writes the shipped results table Loto6Results.csv from the published history.

draws.csv holds draw,date,n1..n6,bonus; winners.csv draw,winners1..winners5,carryover;
prizes.csv draw,rank1..rank5 (yen per winning ticket, empty where no ticket won the rank).
The three are checked against each other: the draws run from 1 without a gap, a rank has an
amount exactly when it had winners, and the amounts are what the program accepts of a real
draw (5等 is 1,000 yen; a rank pays at least what any rank below it pays, except that 2等 may
pass 1等 and 3等 may pass 2等). A rank nobody won is written as 0 winners and 0 yen; a value
not published is an empty cell. ASCII with CR LF, like the program's other text files.

usage: make_results_table.py draws.csv winners.csv prizes.csv Loto6Results.csv
"""
import csv
import sys

HEADER = (["draw", "date"] + ["n%d" % k for k in range(1, 7)] + ["bonus"]
          + ["winners%d" % k for k in range(1, 6)] + ["prize%d" % k for k in range(1, 6)]
          + ["carryover"])


def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        next(reader)
        return {int(r[0]): r[1:] for r in reader}


def check_amounts(draw, amounts):
    if amounts[4] is not None and amounts[4] != 1000:
        sys.exit("draw %d: 5等 is %d, not 1000" % (draw, amounts[4]))
    for high in range(5):
        for low in range(high + 1, 5):
            may_pass = low == high + 1 and low <= 2
            if amounts[high] and amounts[low] and amounts[low] > amounts[high] and not may_pass:
                sys.exit("draw %d: rank %d pays more than rank %d" % (draw, low + 1, high + 1))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    draws, winners, prizes = rows(sys.argv[1]), rows(sys.argv[2]), rows(sys.argv[3])
    if sorted(draws) != list(range(1, len(draws) + 1)):
        sys.exit("draws.csv does not run from 1 without a gap")
    if set(winners) != set(prizes) or not set(winners) <= set(draws):
        sys.exit("winners.csv and prizes.csv do not hold the same draws")
    out = [",".join(HEADER)]
    for draw in sorted(draws):
        cells = [str(draw)] + draws[draw]
        if draw in winners:
            counts = [int(w) for w in winners[draw][:5]]
            amounts = [int(p) if p else None for p in prizes[draw]]
            for rank in range(5):
                if (counts[rank] > 0) != (amounts[rank] is not None):
                    sys.exit("draw %d: rank %d has winners and amount apart" % (draw, rank + 1))
            check_amounts(draw, amounts)
            cells += [str(w) for w in counts]
            cells += [str(a) if a is not None else "0" for a in amounts]
            cells.append(str(int(winners[draw][5])))
        else:
            cells += [""] * 11
        out.append(",".join(cells))
    with open(sys.argv[4], "w", newline="", encoding="ascii") as f:
        f.write("\r\n".join(out) + "\r\n")


if __name__ == "__main__":
    main()
