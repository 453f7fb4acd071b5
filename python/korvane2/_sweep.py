"""Sweeps: every combination of a grid of parameter values built, one row per run, on the
local cores or on a dask.distributed cluster."""

import itertools
import os
from concurrent.futures import ThreadPoolExecutor

from . import _korvane2
from ._parameters import NAMES, Parameters

# The status of a run that ended with an error, by the error's kind.
_ERROR_STATUS = {"cancelled": 130}


def grid_points(grid):
    """Every combination of the grid's values, as dicts, the last name varying fastest."""
    names = list(grid)
    unknown = [name for name in names if name not in NAMES]
    if unknown:
        raise TypeError(f"no such parameter: {', '.join(unknown)}")
    return [dict(zip(names, values)) for values in itertools.product(*(list(grid[n]) for n in names))]


def run_point(base_values, point, ring_table=None, threads=0):
    """The row of one run: the swept values, the status, the count of warnings, the error
    text if any, and per ring i its okf, steps, closed and seam (columns okf_1, ...).
    `threads` is the count of threads of the build's parallel regions (0: OpenMP's)."""
    parameters = Parameters(**{**base_values, **point})
    table_bytes, table_rows = (ring_table, None) if isinstance(ring_table, bytes) else (None, ring_table)
    values = _korvane2.build(parameters.as_dict(), table_bytes, table_rows, threads=threads, interruptible=False)
    row = dict(point)
    error = values["error"]
    row["status"] = values["status"] if error is None else _ERROR_STATUS.get(error["kind"], error["status"])
    row["warnings"] = len(values["warnings"])
    row["error"] = "" if error is None else error["text"].strip()
    for r in values["rings"]:
        i = r["ring"]
        row[f"okf_{i}"] = r["okf"]
        row[f"steps_{i}"] = r["steps"]
        row[f"closed_{i}"] = r["closed"]
        row[f"seam_{i}"] = r["seam"]
    return row


def sweep(base, grid, client=None, ring_table=None):
    """Builds `base` (a Parameters) with every combination of `grid` (parameter name ->
    sequence of values) and returns a pandas DataFrame with one row per run, in the
    grid's order. Without a client the runs share the local cores (a build releases the
    GIL); with a dask.distributed Client they run on its cluster. The ring table, if
    any, is the path of a file or a list of six-value records, the same for every run."""
    import pandas as pd

    if isinstance(ring_table, (str, os.PathLike)):
        with open(ring_table, "rb") as f:
            ring_table = f.read()
    elif ring_table is not None and not isinstance(ring_table, bytes):
        ring_table = [tuple(record) for record in ring_table]
    base_values = base.as_dict()
    points = grid_points(grid)
    if client is None:
        # One build per core at a time, each on one thread: a small ring gains nothing
        # from parallel regions, and builds side by side fill the cores.
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            rows = list(pool.map(lambda point: run_point(base_values, point, ring_table, threads=1), points))
    else:
        futures = client.map(run_point, [base_values] * len(points), points, [ring_table] * len(points),
                             pure=False)
        rows = client.gather(futures)
    columns = list(grid) + ["status", "warnings", "error"]
    table = pd.DataFrame(rows)
    ring_columns = [c for c in table.columns if c not in columns]
    ring_columns.sort(key=lambda c: (int(c.rsplit("_", 1)[1]), ["okf", "steps", "closed", "seam"].index(c.rsplit("_", 1)[0])))
    table = table.reindex(columns=columns + ring_columns)
    for column in ring_columns:
        if column.startswith("steps_"):
            table[column] = table[column].astype("Int64")  # empty where the run built no such ring
    return table
