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
    "Parameters", "build", "Run", "Ring", "Bodies", "Units", "CollisionCourses", "read_initial_data", "InitialData",
    "sweep",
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


@dataclass(frozen=True)
class CollisionCourses:
    """The inspector's collision-course check of a structure: every body followed on its
    Kepler orbit about the central body for `horizon` (time units of the file, 1/20 of the
    shortest `period`), and the `pairs` of bodies apart at the start that come closer than
    the sum of their radii. Of those, the one that meets first: `first_pair` (bodies
    counted from 1 as in the initial-data file, the central body 1; the arrays' index is
    one less), when (`time`), how close (`distance`) and its `reach` (the sum of the radii;
    `radii` False when both radii are 0 and the reach is 1e-6 of their distance from the
    central body), all None without a pair; `finding` is the inspector's message."""

    pairs: int
    first_pair: tuple
    time: float
    distance: float
    reach: float
    radii: bool
    period: float
    horizon: float
    bodies: int       # the bodies followed: those of positive mass
    finding: str


class Run:
    """One built structure: `status` (0, or 4 for a ring not closed or bodies at one
    place), `warnings`, `rings`, `bodies` in the file's units (equal bit for bit to the
    initial-data file), `bodies_si` (kg, m, m/s), `units`, `parameters`, and `files` with
    the bytes of the three files korvane2 writes, which `write(directory)` puts there."""

    _RING_SUMMARY = "rngtbout.dat"
    _FIXED_NAMES = ("Korvane2Err", _RING_SUMMARY)  # the report and the ring summary

    def __init__(self, values, parameters):
        self.parameters = parameters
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

    @property
    def initial_data_name(self):
        """The name of the initial-data file (line 17, fnIni)."""
        return next(name for name in self._files.names() if name not in self._FIXED_NAMES)

    def write(self, directory):
        """Writes the report, the ring summary and the initial-data file into `directory`."""
        self._files.write(os.fspath(directory))

    def write_hdf5(self, path, units="si"):
        """Writes the structure as HDF5 initial conditions in the GADGET/SWIFT layout, in
        `units` "si" (kg, m, m/s) or "file" (the initial-data file's): the bytes
        `korvane2-inspect NAME --hdf5 PATH --rings rngtbout.dat --units UNITS` writes in a
        folder holding this run's files (`write`) and its parameters as Korvane2.dat
        (`parameters.write`), NAME being the initial-data file's name."""
        image = _korvane2.hdf5_initial_conditions(self._files, self.initial_data_name, self._RING_SUMMARY,
                                                  self.parameters.as_dict(), units)
        with open(path, "wb") as f:
            f.write(image)

    def collision_courses(self):
        """The inspector's collision-course check of the initial-data file (a
        CollisionCourses): the pairs of bodies whose Kepler orbits about the central body
        bring them closer than the sum of their radii within 1/20 of the shortest period."""
        return CollisionCourses(**_korvane2.collision_courses(self._files, self.initial_data_name))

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
    return Run(values, parameters)


@dataclass(frozen=True)
class InitialData:
    """An initial-data file read back: the header (24 items) and the trailer (15 items)
    as numbers, and the bodies. The file does not say which ring a body belongs to: its
    `ring` comes from the ring summary when one is given, and is None otherwise."""

    header: list
    trailer: list
    bodies: Bodies


def read_initial_data(path, rings=None):
    """Reads an initial-data file with the inspector's reader; a ValueError says where
    reading stopped. `rings` is the path of the run's ring summary (rngtbout.dat): with it
    `bodies.ring` holds each body's ring (0 for the central body, -1 for a body beyond the
    rings it lists); without it `bodies.ring` is None."""
    with open(path, "rb") as f:
        data = f.read()
    summary = None
    if rings is not None:
        with open(rings, "rb") as f:
            summary = f.read()
    values = _korvane2.read_initial_data(data, summary)
    return InitialData(values["header"], values["trailer"], Bodies(**values["bodies"]))
