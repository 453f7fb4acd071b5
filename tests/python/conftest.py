"""Shared fixtures of the Python module's tests: the program korvane2 run in a fresh
directory, and the golden runs' folders."""

import os
import shutil
import subprocess
from pathlib import Path

import pytest

PROGRAM = os.environ.get("KORVANE2_PROGRAM", "")
GOLDEN = Path(os.environ.get("KORVANE2_GOLDEN", Path(__file__).resolve().parents[1] / "golden"))


def golden(case):
    return GOLDEN / case


def run_program(directory, parameter_file, ring_table=None):
    """Runs korvane2 in `directory` (made afresh) on a copy of the inputs; returns its exit status."""
    directory = Path(directory)
    directory.mkdir(parents=True)
    shutil.copyfile(parameter_file, directory / "Korvane2.dat")
    if ring_table is not None:
        shutil.copyfile(ring_table, directory / "rngtbinp.dat")
    if not PROGRAM:
        pytest.skip("KORVANE2_PROGRAM names no program (run the tests through ctest)")
    done = subprocess.run([PROGRAM], cwd=directory, stdin=subprocess.DEVNULL, capture_output=True)
    return done.returncode


def written_files(directory, inputs=("Korvane2.dat", "rngtbinp.dat")):
    """The files a run left in `directory`, by name, with their bytes."""
    return {p.name: p.read_bytes() for p in Path(directory).iterdir() if p.name not in inputs}
