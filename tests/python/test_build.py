"""korvane2.build against the program korvane2 on the same input: the same files byte for
byte, the bodies bit for bit, the same status; the golden runs' expected files besides."""

import threading
import warnings

import numpy as np
import pytest

import korvane2
from conftest import golden, run_program, written_files

# Golden runs whose line 17 names the initial-data file.
CASES = ["three_rings_with_table", "turned_rings_state_table", "massless_tracers", "ring_not_closed",
         "flat_ring_pairs_coincide", "short_table_repeats_ring"]


def inputs(case):
    table = golden(case) / "rngtbinp.dat"
    return golden(case) / "Korvane2.dat", (table if table.exists() else None)


def build_quietly(parameters, ring_table=None):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", korvane2.StructureWarning)
        return korvane2.build(parameters, ring_table)


def bits(a):
    return np.ascontiguousarray(a, dtype=np.float64).view(np.uint64)


@pytest.mark.parametrize("case", CASES)
def test_write_gives_the_programs_bytes_and_status(case, tmp_path):
    parameter_file, table = inputs(case)
    status = run_program(tmp_path / "program", parameter_file, table)
    run = build_quietly(korvane2.Parameters.read(parameter_file), table)
    (tmp_path / "python").mkdir()
    run.write(tmp_path / "python")
    assert run.status == status
    assert written_files(tmp_path / "python") == written_files(tmp_path / "program")
    expected = {p.name: p.read_bytes() for p in (golden(case) / "expected").iterdir()
                if p.name not in ("status", "stdout", "stderr")}
    assert run.files == expected
    assert run.status == int((golden(case) / "expected" / "status").read_text())


@pytest.mark.parametrize("case", CASES)
def test_bodies_equal_the_programs_initial_data_file_bit_for_bit(case, tmp_path):
    parameter_file, table = inputs(case)
    run_program(tmp_path / "program", parameter_file, table)
    run = build_quietly(korvane2.Parameters.read(parameter_file), table)
    written = korvane2.read_initial_data(tmp_path / "program" / "ring.ini")
    for name in ("mass", "position", "velocity", "radius"):
        assert np.array_equal(bits(getattr(run.bodies, name)), bits(getattr(written.bodies, name))), name
    # Each ring's bodies carry its number, the central body 0.
    assert run.bodies.ring[0] == 0
    for ring in run.rings:
        first = ring.first_body - 1
        assert np.all(run.bodies.ring[first:first + ring.N3] == ring.ring)
    assert len(run.bodies) == 1 + sum(r.N3 for r in run.rings)


def test_bodies_in_SI_hold_the_structures_mass_about_its_barycentre():
    run = korvane2.build(korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat"),
                         golden("three_rings_with_table") / "rngtbinp.dat")
    si = run.bodies_si
    assert si.mass.sum() == pytest.approx(run.units.Mtot, rel=1e-12)
    # Mass-weighted positions and velocities sum to zero in the barycentric frame.
    assert np.abs(si.mass @ si.position).max() <= 1e-9 * run.units.Mtot * run.units.Runit
    assert np.abs(si.mass @ si.velocity).max() <= 1e-9 * run.units.Mtot / run.units.Vfac
    # Every body in SI is the one in file units scaled by the units, to rounding.
    assert si.position == pytest.approx(run.bodies.position * run.units.Runit, rel=1e-12, abs=1e-3)


def edited(source, line, field, path):
    """`source` with the field (columns 60-) of parameter line `line` replaced by `field`."""
    lines = source.read_bytes().split(b"\r\n")
    lines[line - 1] = lines[line - 1][:59] + field
    path.write_bytes(b"\r\n".join(lines))
    return path


def test_a_replaced_parameter_set_builds_what_the_program_builds_on_the_edited_file(tmp_path):
    source, table = inputs("three_rings_with_table")
    edited_file = edited(source, 10, b"       0.25", tmp_path / "edited.dat")  # Ctilt
    edited_file = edited(edited_file, 9, b"       0.97", edited_file)      # okf0
    run_program(tmp_path / "program", edited_file, table)
    run = korvane2.build(korvane2.Parameters.read(source).replace(Ctilt=0.25, okf0=0.97), table)
    assert run.files == written_files(tmp_path / "program")


def test_parameters_written_read_back_to_the_same_values(tmp_path):
    p = korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat")
    for changes in ({"Mstr": 1.98892e30}, {"EPS": 1e-13}, {"Incl": -0.0}, {"okf0": 123456.789},
                    {"Rho": 5.5e-7, "fnIni": "twelve.chars"}, {"NRing": 2**31 - 1, "Ntail": -7}):
        changed = p.replace(**changes)
        changed.write(tmp_path / "Korvane2.dat")
        assert korvane2.Parameters.read(tmp_path / "Korvane2.dat") == changed, changes
        assert all(f"{name}=" in repr(changed) for name in changes)


@pytest.mark.parametrize("name, value", [("Ctilt", 0.1234567890123), ("fnIni", "thirteen.name"),
                                         ("Mstr", float("inf"))])
def test_a_value_that_does_not_fit_its_columns_is_not_written(name, value, tmp_path):
    p = korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat").replace(**{name: value})
    with pytest.raises(ValueError, match=name):
        p.write(tmp_path / "Korvane2.dat")
    assert not (tmp_path / "Korvane2.dat").exists()


REFUSALS = [("NRing", 0), ("Ecc", 1.0), ("Rho", 0.0), ("EPS", -1e-10)]


@pytest.mark.parametrize("name, value", REFUSALS)
def test_refused_parameters_raise_InputError_naming_them(name, value, tmp_path):
    p = korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat").replace(**{name: value})
    p.write(tmp_path / "edited.dat")
    assert run_program(tmp_path / "program", tmp_path / "edited.dat") == 2
    with pytest.raises(korvane2.InputError, match=name) as refused:
        korvane2.build(p)
    assert isinstance(refused.value, ValueError)


def test_an_unreadable_parameter_file_raises_InputError_naming_the_line(tmp_path):
    with pytest.raises(korvane2.InputError, match="line 5 \\(R1au\\)"):
        korvane2.Parameters.read(golden("input_error_report") / "Korvane2.dat")


def test_a_ring_not_closed_gives_status_4_and_a_warning():
    parameters = korvane2.Parameters.read(golden("ring_not_closed") / "Korvane2.dat")
    with pytest.warns(korvane2.StructureWarning):
        run = korvane2.build(parameters)
    assert run.status == 4
    assert not all(r.closed for r in run.rings)
    assert run.warnings


def test_the_iteration_stop_raises_IterationStop():
    # okf0 = 0: the first coefficient of the iteration is zero.
    parameters = korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat").replace(okf0=0.0)
    with pytest.raises(korvane2.IterationStop, match="okf2"):
        korvane2.build(parameters)


def test_two_builds_on_two_threads_give_what_they_give_one_after_the_other():
    base = korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat")
    sets = [base.replace(N30=3000, NRing=2), base.replace(N30=2000, NRing=2, Ctilt=0.2)]
    alone = [korvane2.build(p) for p in sets]
    together = [None, None]

    def build(i):
        together[i] = korvane2.build(sets[i])

    threads = [threading.Thread(target=build, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        assert a.files == b.files
        assert np.array_equal(bits(a.bodies.position), bits(b.bodies.position))


def test_writing_into_a_missing_folder_raises_the_systems_error(tmp_path):
    run = build_quietly(korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat"),
                        golden("three_rings_with_table") / "rngtbinp.dat")
    with pytest.raises(FileNotFoundError):
        run.write(tmp_path / "missing")
    assert not (tmp_path / "missing").exists()


def test_read_initial_data_gives_the_bodies_header_and_trailer_back(tmp_path):
    run = korvane2.build(korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat"),
                         golden("three_rings_with_table") / "rngtbinp.dat")
    run.write(tmp_path)
    data = korvane2.read_initial_data(tmp_path / "ring.ini")
    NB = len(run.bodies)
    assert data.header[19] == NB and data.trailer[1] == NB  # header item 20, trailer item 2
    assert data.trailer[2] == pytest.approx(run.units.Mtot, rel=1e-15)
    assert np.array_equal(bits(data.bodies.velocity), bits(run.bodies.velocity))
    (tmp_path / "cut.ini").write_bytes((tmp_path / "ring.ini").read_bytes()[:200])
    with pytest.raises(ValueError):
        korvane2.read_initial_data(tmp_path / "cut.ini")


def test_a_ring_table_given_as_records_builds_what_its_file_builds():
    # The records of golden run three_rings_with_table's rngtbinp.dat, as the file gives them.
    records = [(1, 12, 0.95, 0.3, 1.4959787069100e11, 1.66833500e26),
               (2, 18, 0.95, 0.3, 2.24396806036e11, 1.66833500e26),
               (3, 30, 0.95, 0.2, 2.99195741382e11, 1.0e26)]
    parameters = korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat")
    from_file = korvane2.build(parameters, golden("three_rings_with_table") / "rngtbinp.dat")
    from_records = korvane2.build(parameters, records)
    assert from_records.files == from_file.files
    assert [r.Ctilt for r in from_records.rings] == [0.3, 0.3, 0.2]


def test_a_run_pickled_as_for_a_dask_worker_keeps_its_files_and_bodies(tmp_path):
    import pickle
    parameter_file, table = inputs("three_rings_with_table")
    run = build_quietly(korvane2.Parameters.read(parameter_file), table)
    copy = pickle.loads(pickle.dumps(run))
    copy.write(tmp_path)
    assert written_files(tmp_path) == run.files
    assert np.array_equal(bits(copy.bodies.position), bits(run.bodies.position))
