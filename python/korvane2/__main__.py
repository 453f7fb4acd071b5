"""python3 -m korvane2 sweep FILE NAME=START:STOP:COUNT ... [--csv OUT] [--map OUT.svg|png]
[--scheduler ADDRESS]: sweeps the parameters of a parameter file and writes the table as
CSV (standard output without --csv) and a map of the outcome over two swept parameters."""

import argparse
import sys

import numpy as np

from ._parameters import NAMES, Parameters
from ._sweep import sweep


def sweep_axis(text):
    """NAME=START:STOP:COUNT: COUNT values from START to STOP, both included."""
    name, sep, span = text.partition("=")
    parts = span.split(":")
    if not sep or name not in NAMES or len(parts) != 3:
        raise argparse.ArgumentTypeError(f"{text!r} is not NAME=START:STOP:COUNT with NAME one of {', '.join(NAMES)}")
    try:
        start, stop, count = float(parts[0]), float(parts[1]), int(parts[2])
    except ValueError as e:
        raise argparse.ArgumentTypeError(f"{text!r}: {e}") from None
    if count < 1:
        raise argparse.ArgumentTypeError(f"{text!r}: COUNT must be at least 1")
    # Twelve significant digits: 0.05, not linspace's 0.049999999999999996.
    values = [float(f"{v:.12g}") for v in np.linspace(start, stop, count)]
    if name in ("NRing", "N30", "Irot", "Itab", "Ntail"):
        return name, [int(round(v)) for v in values]
    if name == "fnIni":
        raise argparse.ArgumentTypeError("fnIni is a name, not a number to sweep")
    return name, [float(v) for v in values]


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m korvane2", description="korvane2 from Python")
    commands = parser.add_subparsers(dest="command", required=True)
    s = commands.add_parser("sweep", help="build every combination of swept parameter values")
    s.add_argument("parameters", help="the parameter file the sweep starts from (Korvane2.dat)")
    s.add_argument("axes", nargs="+", type=sweep_axis, metavar="NAME=START:STOP:COUNT")
    s.add_argument("--table", dest="ring_table", help="a ring table (rngtbinp.dat) for every run")
    s.add_argument("--csv", help="where the table goes (standard output without it)")
    s.add_argument("--map", help="an SVG or PNG map of the status and the okf of ring 1 over the first two axes")
    s.add_argument("--scheduler", help="the address of a dask.distributed scheduler to run on")
    args = parser.parse_args(argv)

    base = Parameters.read(args.parameters)
    grid = dict(args.axes)
    if len(grid) != len(args.axes):
        parser.error("a parameter is swept twice")
    client = None
    if args.scheduler:
        from distributed import Client

        client = Client(args.scheduler)
    try:
        table = sweep(base, grid, client=client, ring_table=args.ring_table)
    finally:
        if client is not None:
            client.close()
    if args.csv:
        table.to_csv(args.csv, index=False)
    else:
        table.to_csv(sys.stdout, index=False)
    if args.map:
        if len(grid) < 2:
            parser.error("--map needs two swept parameters")
        from ._map import draw_map

        names = list(grid)
        draw_map(table, names[0], names[1], args.map)
    return 0


if __name__ == "__main__":
    sys.exit(main())
