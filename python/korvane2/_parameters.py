"""The eighteen parameters of a structure as named values, read from and written to a
parameter file "Korvane2.dat" with the program's fixed columns."""

import math
import os
import warnings

from . import _korvane2
from ._errors import InputError, StructureWarning

# The lines of the parameter file in order: name, kind ("i" a 32-bit integer in columns
# 60-71, "d" a real in columns 60-70, "a" the 12 characters of columns 60-71) and the
# words that stand before the field in columns 1-59.
_LINES = (
    ("NRing", "i", "Number of rings NRing"),
    ("N30", "i", "Base number of bodies of a ring N30"),
    ("Mstr", "d", "Mass of the central body and nominal ring Mstr, kg"),
    ("Fcen", "d", "Fraction of Mstr in the central body Fcen"),
    ("R1au", "d", "Semi-major axis of ring 1 R1au, AU"),
    ("Ecc", "d", "Eccentricity of the ring conics Ecc"),
    ("dRr", "d", "Step of the semi-major axis, relative to ring 1, dRr"),
    ("FN3", "d", "Body-count factor FN3"),
    ("okf0", "d", "Starting ring coefficient okf0"),
    ("Ctilt", "d", "Tilt coefficient Ctilt"),
    ("EPS", "d", "Relative tolerance of the ring iteration EPS"),
    ("Irot", "i", "Turn rings 2.. by their ring angle Irot (0 = off)"),
    ("Itab", "i", "Table of ring states in the report Itab (0 = off)"),
    ("Incl", "d", "Inclination of the structure about x Incl, radian"),
    ("Rho", "d", "Density of the bodies Rho, kg/m3"),
    ("Phead", "d", "Header value for the integration program Phead"),
    ("fnIni", "a", "Name of the initial-data file fnIni"),
    ("Ntail", "i", "Trailer value for the integration program Ntail"),
)
NAMES = tuple(name for name, _, _ in _LINES)
_KIND = {name: kind for name, kind, _ in _LINES}
_REAL_COLUMNS = 11
_TEXT_COLUMNS = 12


def _real_field(name, value):
    """The text of `value` that reads back to it in 11 columns, always with a decimal
    point (a field without one would be read with five implied decimals): its plain
    decimal form when that fits, else the shortest exact form with an exponent."""
    if not math.isfinite(value):
        raise ValueError(f"{name} = {value!r} cannot be written: a parameter file holds finite numbers only")
    texts = {repr(value)} | {f"{value:.{digits}e}" for digits in range(17)}
    best = None
    for text in texts:
        if float(text) != value:
            continue
        mantissa, _, exponent = text.lower().partition("e")
        if "." not in mantissa:
            mantissa += "."
        if exponent:
            sign = "-" if exponent.startswith("-") else ""
            digits = exponent.lstrip("+-").lstrip("0") or "0"
            text = mantissa + ("" if digits == "0" else f"E{sign}{digits}")
        else:
            text = mantissa
        if best is None or len(text) < len(best):
            best = text
    plain = repr(value)
    if "e" not in plain and len(plain) <= _REAL_COLUMNS:
        return plain
    if best is None or len(best) > _REAL_COLUMNS:
        raise ValueError(f"{name} = {value!r} does not fit the {_REAL_COLUMNS} columns 60-70 of its line "
                         f"(shortest exact text: {best})")
    return best


class Parameters:
    """The eighteen parameters by name: NRing, N30, Mstr, Fcen, R1au, Ecc, dRr, FN3, okf0,
    Ctilt, EPS, Irot, Itab, Incl, Rho, Phead, fnIni (the initial-data file name, at most
    12 characters) and Ntail."""

    __slots__ = NAMES

    def __init__(self, **values):
        missing = [name for name in NAMES if name not in values]
        unknown = [name for name in values if name not in NAMES]
        if missing or unknown:
            raise TypeError(f"Parameters takes the eighteen parameters by name; missing {missing}, unknown {unknown}")
        for name in NAMES:
            value = values[name]
            kind = _KIND[name]
            if kind == "i":
                value = int(value)
            elif kind == "d":
                value = float(value)
            else:
                value = str(value).rstrip(" ")
            object.__setattr__(self, name, value)

    def __setattr__(self, name, value):
        raise AttributeError("Parameters are not changed in place: use replace(**changes)")

    @classmethod
    def read(cls, path):
        """Reads a parameter file with korvane2's reader; its warnings are issued as
        StructureWarning, and a line that cannot be read raises InputError."""
        with open(path, "rb") as f:
            reading = _korvane2.read_parameter_bytes(f.read())
        for text in reading["warnings"]:
            warnings.warn(text, StructureWarning, stacklevel=2)
        if reading["failure"]:
            raise InputError(f"{os.fspath(path)}: {reading['failure']}")
        return cls(**reading["values"])

    def replace(self, **changes):
        """A copy with the named parameters changed."""
        unknown = [name for name in changes if name not in NAMES]
        if unknown:
            raise TypeError(f"no such parameter: {', '.join(unknown)}")
        return Parameters(**{**self.as_dict(), **changes})

    def as_dict(self):
        return {name: getattr(self, name) for name in NAMES}

    def lines(self):
        """The eighteen lines of the parameter file (without line ends); a ValueError
        names a parameter whose value does not fit its columns."""
        lines = []
        for name, kind, words in _LINES:
            value = getattr(self, name)
            if kind == "i":
                field = f"{value:>12d}"
                if len(field) > 12:
                    raise ValueError(f"{name} = {value} does not fit the 12 columns 60-71 of its line")
            elif kind == "d":
                field = f"{_real_field(name, value):>{_REAL_COLUMNS}}"
            else:
                if len(value) > _TEXT_COLUMNS or any(c in value for c in "\r\n"):
                    raise ValueError(f"{name} = {value!r} does not fit the 12 columns 60-71 of its line")
                field = f"{value:<{_TEXT_COLUMNS}}"
            lines.append(f"{words:<59.59}{field}")
        return lines

    def write(self, path):
        """Writes a parameter file (CR LF lines) that korvane2 reads back to exactly these
        values; a ValueError names a parameter that does not fit its columns."""
        data = "".join(line + "\r\n" for line in self.lines()).encode("ascii")
        back = _korvane2.read_parameter_bytes(data)
        if back["failure"]:
            raise ValueError(back["failure"])
        for name in NAMES:
            if not _same(back["values"][name], getattr(self, name)):
                raise ValueError(f"{name} = {getattr(self, name)!r} reads back as {back['values'][name]!r}")
        with open(path, "wb") as f:
            f.write(data)

    def __eq__(self, other):
        return isinstance(other, Parameters) and all(_same(getattr(self, n), getattr(other, n)) for n in NAMES)

    def __repr__(self):
        return "Parameters(" + ", ".join(f"{name}={getattr(self, name)!r}" for name in NAMES) + ")"

    def __reduce__(self):
        return (_rebuild, (self.as_dict(),))


def _rebuild(values):
    return Parameters(**values)


def _same(a, b):
    """Equal values, a real equal to its bits (so -0.0 differs from 0.0)."""
    if isinstance(a, float) and isinstance(b, float):
        return a.hex() == b.hex()
    return a == b
