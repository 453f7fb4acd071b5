"""korvane2 from Python: build the initial state of a ring structure as arrays, check it
and sweep its parameters, on one machine or a dask.distributed cluster.

    import korvane2
    p = korvane2.Parameters.read("Korvane2.dat")
    run = korvane2.build(p.replace(Ctilt=0.31))
    run.status, run.rings[0].okf, run.bodies.position
"""

import functools
import os
import threading
import warnings as _warnings
from dataclasses import dataclass

import numpy as np

from . import _korvane2
from ._errors import ArithmeticFault, InputError, IterationStop, StructureWarning
from ._parameters import Parameters
from ._sweep import sweep

__all__ = [
    "Parameters", "build", "Run", "Ring", "Bodies", "Units", "read_initial_data", "InitialData", "sweep",
    "InputError", "IterationStop", "ArithmeticFault", "StructureWarning",
]


@dataclass(frozen=True)
class Ring:
    """What the construction of one ring gave; lengths in m, masses in kg, as the report."""

    ring: int
    N3: int
    first_body: int   # its bodies are first_body .. first_body + N3 - 1, counted from 1
    okf_start: float
    okf: float
    okf1: float
    steps: int
    closed: bool
    change: float     # the relative change of okf at the end
    seam: float       # the closing point's distance from the x-z plane, relative to the pericentre
    Rmin: float       # the smallest distance between two bodies of the ring, m
    imin: int         # its pair, as ring columns
    jmin: int
    Ctilt: float
    Rring: float
    Mbr: float
    Tyear: float


@dataclass(frozen=True)
class Bodies:
    """The bodies, body 0 the central one: mass (NB), position and velocity (NB x 3),
    radius (NB) and the ring of each body (0 for the central body)."""

    mass: np.ndarray
    position: np.ndarray
    velocity: np.ndarray
    radius: np.ndarray
    ring: np.ndarray

    def __len__(self):
        return len(self.mass)


@dataclass(frozen=True)
class Units:
    """The structure's units: mass Mtot (kg), length Runit (m), inverse time Tinv (1/s),
    inverse velocity Vfac (s/m)."""

    Mtot: float
    Runit: float
    Tinv: float
    Vfac: float


class Run:
    """One built structure: `status` (0, or 4 for a ring not closed or bodies at one
    place), `warnings`, `rings`, `bodies` in the file's units (equal bit for bit to the
    initial-data file), `bodies_si` (kg, m, m/s), `units`, and `files` with the bytes of
    the three files korvane2 writes, which `write(directory)` puts there."""

    def __init__(self, values):
        self.status = values["status"]
        self.warnings = list(values["warnings"])
        self.rings = [Ring(**r) for r in values["rings"]]
        self.bodies = Bodies(**values["bodies"])
        self.bodies_si = Bodies(**values["bodies_si"])
        self.units = Units(**values["units"])
        self._files = values["files"]

    @functools.cached_property
    def files(self):
        """The files korvane2 writes for this run: {name: bytes}."""
        return {name: self._files.bytes(name) for name in self._files.names()}

    def write(self, directory):
        """Writes the report, the ring summary and the initial-data file into `directory`."""
        self._files.write(os.fspath(directory))

    def __repr__(self):
        return (f"<korvane2.Run status {self.status}, {len(self.rings)} rings, {len(self.bodies)} bodies, "
                f"{len(self.warnings)} warnings>")


def _table_arguments(ring_table):
    if ring_table is None:
        return None, None
    if isinstance(ring_table, (str, bytes, os.PathLike)):
        with open(ring_table, "rb") as f:
            return f.read(), None
    return None, [tuple(record) for record in ring_table]


def _raise_error(error):
    kind, text = error["kind"], error["text"]
    if kind in ("refusal", "input_error_report"):
        if text.startswith("korvane2: "):
            text = text[len("korvane2: "):]
        raise InputError(text.strip())
    if kind == "iteration_stop":
        raise IterationStop(text.strip())
    if kind == "arithmetic_fault":
        raise ArithmeticFault(text, error["phase"], error["ring"])
    if kind == "out_of_memory":
        raise MemoryError(text.strip())
    if kind == "cancelled":
        raise KeyboardInterrupt(text.strip())
    raise OSError(text.strip())


def _build_values(parameters, ring_table=None):
    table_bytes, table_rows = _table_arguments(ring_table)
    # Python runs its signal handlers on the main thread only: a build there takes Ctrl-C.
    interruptible = threading.current_thread() is threading.main_thread()
    return _korvane2.build(parameters.as_dict(), table_bytes, table_rows, interruptible=interruptible)


def build(parameters, ring_table=None):
    """Builds the structure of `parameters` (a Parameters) with the optional ring table
    (the path of a file, or records of six values: Irtb, N3, okf, Ctilt, Rring, Mbr), in
    memory, and returns the Run. Unusable input raises InputError, the iteration stop
    IterationStop and a floating-point fault ArithmeticFault; every warning of the run
    is also issued as a StructureWarning."""
    values = _build_values(parameters, ring_table)
    for text in values["warnings"]:
        _warnings.warn(text, StructureWarning, stacklevel=2)
    if values["error"] is not None:
        _raise_error(values["error"])
    return Run(values)


@dataclass(frozen=True)
class InitialData:
    """An initial-data file read back: the header (24 items) and the trailer (15 items)
    as numbers, and the bodies (their `ring` is None: the file does not hold it)."""

    header: list
    trailer: list
    bodies: Bodies


def read_initial_data(path):
    """Reads an initial-data file with the inspector's reader; a ValueError says where
    reading stopped."""
    with open(path, "rb") as f:
        values = _korvane2.read_initial_data(f.read())
    return InitialData(values["header"], values["trailer"], Bodies(ring=None, **values["bodies"]))
