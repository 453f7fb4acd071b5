"""The inspector's readings from Python: the rings of an initial-data file's bodies from its
ring summary, the collision courses of a built structure and its HDF5 initial conditions,
against korvane2-inspect on the same run's files."""

import os
import subprocess
import warnings

import h5py
import numpy as np
import pytest

import korvane2
from conftest import golden, run_program

INSPECT = os.environ.get("KORVANE2_INSPECT", "")


def built(parameters, ring_table=None):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", korvane2.StructureWarning)
        return korvane2.build(parameters, ring_table)


def three_rings():
    case = golden("three_rings_with_table")
    return korvane2.Parameters.read(case / "Korvane2.dat"), case / "rngtbinp.dat"


def test_read_initial_data_gives_each_bodys_ring_from_the_ring_summary(tmp_path):
    parameters, table = three_rings()
    tmp_path = program_run(tmp_path, table)
    data = korvane2.read_initial_data(tmp_path / "ring.ini", rings=tmp_path / "rngtbout.dat")
    run = built(parameters, table)
    # The central body, then each ring's N3 bodies in turn, as the build numbers them.
    expected = np.concatenate([[0]] + [np.full(r.N3, r.ring) for r in run.rings])
    assert np.array_equal(data.bodies.ring, expected)
    assert np.array_equal(data.bodies.ring, run.bodies.ring)
    assert korvane2.read_initial_data(tmp_path / "ring.ini").bodies.ring is None


def test_bodies_beyond_the_rings_a_summary_lists_have_ring_minus_one(tmp_path):
    parameters, table = three_rings()
    tmp_path = program_run(tmp_path, table)
    # The summary's first record (two lines) alone: ring 1's bodies, and none beyond.
    first = b"\r\n".join((tmp_path / "rngtbout.dat").read_bytes().split(b"\r\n")[:2]) + b"\r\n"
    (tmp_path / "one.dat").write_bytes(first)
    ring = korvane2.read_initial_data(tmp_path / "ring.ini", rings=tmp_path / "one.dat").bodies.ring
    N3 = built(parameters, table).rings[0].N3
    assert list(ring[:N3 + 1]) == [0] + [1] * N3
    assert np.all(ring[N3 + 1:] == -1) and len(ring) > N3 + 1


def test_an_unreadable_ring_summary_raises_ValueError(tmp_path):
    _, table = three_rings()
    tmp_path = program_run(tmp_path, table)
    (tmp_path / "bad.dat").write_bytes(b"1 12 x\r\n")
    with pytest.raises(ValueError, match="ring summary"):
        korvane2.read_initial_data(tmp_path / "ring.ini", rings=tmp_path / "bad.dat")


def program_run(tmp_path, table):
    """The folder of korvane2's run on the three rings."""
    run_program(tmp_path / "run", golden("three_rings_with_table") / "Korvane2.dat", table)
    return tmp_path / "run"


def winding_ring(N3):
    """One circular ring that the iteration from okf0 0.95 with Ctilt 0.3 closes winding
    twice: with an even body count body b + N3/2 is the mirror image of body b, and the
    mirror pairs meet head-on 1/N3 of a period apart. For 40 bodies, integrating the
    Kepler orbits of the file (fourth-order Runge-Kutta) puts the first meeting at 0.0119
    of the period, bodies 12 and 32, and the second at 0.0369, bodies 11 and 31."""
    parameters, _ = three_rings()
    return built(parameters.replace(NRing=1, N30=N3, Ecc=0.0, okf0=0.95, Ctilt=0.3, Incl=0.0, Phead=0.0,
                                    Ntail=0))


def test_the_40_body_winding_ring_is_on_collision_course_at_bodies_12_and_32():
    run = winding_ring(40)
    assert run.status == 0
    k = run.collision_courses()
    assert k.pairs == 2
    assert k.first_pair == (12, 32)
    assert k.time / k.period == pytest.approx(0.0119, abs=5e-5)
    assert k.horizon == pytest.approx(k.period / 20, rel=1e-15)
    assert k.radii and k.distance < k.reach
    assert k.finding.startswith("2 pairs of bodies come closer than the sum of their radii within ")
    assert k.bodies == 41


def test_the_41_body_winding_ring_has_no_pair_on_collision_course():
    run = winding_ring(41)
    assert run.status == 0
    k = run.collision_courses()
    assert (k.pairs, k.first_pair, k.time, k.finding) == (0, None, None, "")
    assert k.bodies == 42


@pytest.mark.parametrize("units", ["si", "file"])
def test_write_hdf5_gives_the_bytes_of_korvane2_inspect_on_the_runs_files(units, tmp_path):
    if not INSPECT:
        pytest.skip("KORVANE2_INSPECT names no program (run the tests through ctest)")
    parameters, table = three_rings()
    run = built(parameters, table)
    run.write(tmp_path)
    run.parameters.write(tmp_path / "Korvane2.dat")
    done = subprocess.run([INSPECT, "ring.ini", "--hdf5", "inspect.hdf5", "--rings", "rngtbout.dat", "--units", units],
                          cwd=tmp_path, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stderr == ""  # the parameters agree with the file: none left out
    run.write_hdf5(tmp_path / "python.hdf5", units=units)
    assert (tmp_path / "python.hdf5").read_bytes() == (tmp_path / "inspect.hdf5").read_bytes()
    with h5py.File(tmp_path / "python.hdf5", "r") as f:
        assert np.array_equal(f["PartType1/RingNumbers"][:], run.bodies.ring)
        total = f["PartType1/Masses"][:].sum()
        assert total == pytest.approx(run.units.Mtot if units == "si" else 1.0, rel=1e-12)
        assert f["Parameters"].attrs["ParametersAvailable"] == 1


def test_write_hdf5_refuses_units_it_does_not_know(tmp_path):
    run = winding_ring(41)
    with pytest.raises(ValueError, match="units"):
        run.write_hdf5(tmp_path / "x.hdf5", units="cgs")
    assert not (tmp_path / "x.hdf5").exists()
