"""korvane2-inspect --hdf5 read back as researchers read it, with h5py and with yt.

Every value of the HDF5 file is the initial-data file's value times its unit (Mtot,
Runit, 1/Vfac), the positions moved by BoxSize/2; yt takes the file for a Gadget HDF5
dataset and, with the Units group as its unit_base, gives the total mass Mtot in kg.
The initial-data file is read here by a reader of its own: numbers in order, whatever
the line breaks. Run by CTest (label inspect) in one pytest process, since importing yt
takes seconds: /usr/bin/python3 -m pytest tests/inspect/exports/hdf5_readers_test.py
with KORVANE2_EXE and KORVANE2_INSPECT_EXE naming the built programs.
"""

import os
import shutil
import subprocess
from pathlib import Path

import h5py  # conftest.py stops the run with a message when one of these is missing
import numpy as np
import pytest
import yt

yt.set_log_level(40)

KORVANE2 = os.environ.get("KORVANE2_EXE", "")
INSPECT = os.environ.get("KORVANE2_INSPECT_EXE", "")
EXAMPLES = Path(__file__).resolve().parents[3] / "examples"

HEADER_ITEMS, BODY_ITEMS, TRAILER_ITEMS = 24, 15, 15
UNIT_NAMES = ["Unit length in cgs (U_L)", "Unit mass in cgs (U_M)", "Unit time in cgs (U_t)",
              "Unit current in cgs (U_I)", "Unit temperature in cgs (U_T)"]
PARAMETER_NAMES = ["NRing", "N30", "Mstr", "Fcen", "R1au", "Ecc", "dRr", "FN3", "okf0", "Ctilt", "EPS",
                   "Irot", "Itab", "Incl", "Rho", "Phead", "fnIni", "Ntail"]
INTEGER_PARAMETERS = {"NRing", "N30", "Irot", "Itab", "Ntail"}


def setup_module():
    for exe in (KORVANE2, INSPECT):
        if not exe or not os.access(exe, os.X_OK):
            pytest.exit("KORVANE2_EXE and KORVANE2_INSPECT_EXE must name the built programs", returncode=1)


class InitialData:
    """The header, the body records and the trailer of an initial-data file."""

    def __init__(self, path):
        numbers = [float(t.replace("D", "E").replace("d", "e")) for t in Path(path).read_text().split()]
        self.header = numbers[:HEADER_ITEMS]
        nb = int(self.header[19])
        bodies = np.array(numbers[HEADER_ITEMS:HEADER_ITEMS + nb * BODY_ITEMS]).reshape(nb, BODY_ITEMS)
        self.trailer = numbers[HEADER_ITEMS + nb * BODY_ITEMS:]
        assert len(self.trailer) == TRAILER_ITEMS
        self.mass, self.x, self.v, self.radius = bodies[:, 0], bodies[:, 1:4], bodies[:, 4:7], bodies[:, 13]
        self.Mtot, self.Runit, self.Vfac = self.trailer[2:5]


def parameter_values(path):
    """The eighteen values of a parameter file written with decimal points, from column 60."""
    values = {}
    for name, line in zip(PARAMETER_NAMES, Path(path).read_text().splitlines()):
        field = line[59:71].strip()
        if name == "fnIni":
            values[name] = field
        elif name in INTEGER_PARAMETERS:
            values[name] = int(field)
        else:
            values[name] = float(field.replace("D", "E"))
    return values


def parameter_file(**values):
    """A parameter file of one ring of 12 bodies about a star, with `values` changed."""
    lines = dict(NRing="1", N30="12", Mstr="2.0D30", Fcen="0.999", R1au="1.0", Ecc="0.1", dRr="0.5",
                 FN3="1.0", okf0="0.9", Ctilt="0.3", EPS="1.0D-10", Irot="0", Itab="0", Incl="0.1",
                 Rho="2000.0", Phead="0.0", fnIni="ring.ini", Ntail="0")
    lines.update(values)
    text = ""
    for name in PARAMETER_NAMES:
        width = 12 if name in INTEGER_PARAMETERS or name == "fnIni" else 11
        field = lines[name].ljust(12) if name == "fnIni" else lines[name].rjust(width)
        text += name.ljust(59) + field + "\r\n"
    return text.encode()


def run(args, cwd, status=0):
    result = subprocess.run(args, cwd=cwd, capture_output=True, text=True, check=False)
    assert result.returncode == status, result.stderr
    return result


def korvane2_run(directory, parameters, ring_table=None):
    directory.mkdir()
    (directory / "Korvane2.dat").write_bytes(parameters)
    if ring_table is not None:
        shutil.copy(ring_table, directory / "rngtbinp.dat")
    run([KORVANE2], directory)
    return directory


def export(directory, *options, name="ic.hdf5"):
    run([INSPECT, "--hdf5", name, *options, "ring.ini"], directory)
    return h5py.File(directory / name, "r")


def unit_base(f):
    """yt's unit_base from SWIFT's Units group."""
    units = f["Units"].attrs
    length = units["Unit length in cgs (U_L)"][0]
    return {"UnitLength_in_cm": length, "UnitMass_in_g": units["Unit mass in cgs (U_M)"][0],
            "UnitVelocity_in_cm_per_s": length / units["Unit time in cgs (U_t)"][0]}


def yt_dataset(path, f):
    ds = yt.load(str(path), unit_base=unit_base(f))
    assert type(ds).__name__ == "GadgetHDF5Dataset"
    return ds


@pytest.fixture(scope="module")
def example(tmp_path_factory):
    """The README's example: three rings with the ring table, exported in SI units."""
    directory = korvane2_run(tmp_path_factory.mktemp("run") / "example",
                             (EXAMPLES / "Korvane2.dat").read_bytes(), EXAMPLES / "rngtbinp.dat")
    return directory, InitialData(directory / "ring.ini"), export(directory, "--rings", "rngtbout.dat")


def test_header_is_the_gadget_header_of_the_bodies_as_part_type_1(example):
    _, data, f = example
    header = f["Header"].attrs
    assert list(header["NumPart_ThisFile"]) == [0, 61, 0, 0, 0, 0]
    assert list(header["NumPart_Total"]) == [0, 61, 0, 0, 0, 0]
    assert list(header["NumPart_Total_HighWord"]) == [0] * 6
    assert list(header["MassTable"]) == [0.0] * 6
    assert (header["Time"], header["Redshift"]) == (0.0, 0.0)
    assert (header["NumFilesPerSnapshot"], header["Flag_Entropy_ICs"], header["Dimension"]) == (1, 0, 3)
    assert header["BoxSize"] == 4 * np.abs(data.x * data.Runit).max()
    assert list(f["PartType1/ParticleIDs"][:]) == list(range(1, 62))
    assert sorted(f) == ["Header", "Parameters", "PartType1", "Units"]


def test_every_value_is_the_files_value_times_its_unit(example):
    _, data, f = example
    bodies = f["PartType1"]
    box = f["Header"].attrs["BoxSize"]
    assert np.array_equal(bodies["Masses"][:], data.mass * data.Mtot)
    assert np.array_equal(bodies["Coordinates"][:], data.x * data.Runit + box / 2)
    assert np.array_equal(bodies["Velocities"][:], data.v / data.Vfac)
    assert np.array_equal(bodies["Radii"][:], data.radius * data.Runit)
    # Shifted back, the positions are the barycentric ones up to the rounding of the shift.
    assert np.allclose(bodies["Coordinates"][:] - box / 2, data.x * data.Runit, rtol=0, atol=1e-15 * box)
    positions = bodies["Coordinates"][:]
    assert ((positions >= 0) & (positions < box)).all()
    assert [f["Units"].attrs[name][0] for name in UNIT_NAMES] == [100.0, 1000.0, 1.0, 1.0, 1.0]


def test_rings_and_parameters_say_how_the_file_was_made(example):
    _, _, f = example
    assert list(f["PartType1/RingNumbers"][:]) == [0] + [1] * 12 + [2] * 18 + [3] * 30
    parameters = f["Parameters"].attrs
    assert {name: parameters[name] for name in PARAMETER_NAMES} == parameter_values(EXAMPLES / "Korvane2.dat")
    assert parameters["ParametersAvailable"] == 1
    assert parameters["ParametersSource"] == "read from Korvane2.dat"
    assert parameters["Version"].startswith("korvane2-inspect ")


def test_yt_reads_a_gadget_dataset_of_the_total_mass_in_kilograms(example):
    directory, data, f = example
    ds = yt_dataset(directory / "ic.hdf5", f)
    everything = ds.all_data()
    assert float(everything["all", "particle_mass"].sum().to("kg")) == pytest.approx(data.Mtot, rel=1e-12)
    positions = everything["PartType1", "particle_position"].to("m").d
    assert np.allclose(positions, f["PartType1/Coordinates"][:], rtol=1e-14, atol=0)
    assert float(ds.domain_right_edge.to("m")[0]) == pytest.approx(f["Header"].attrs["BoxSize"], rel=1e-14)


def test_file_units_keep_the_files_values_with_the_units_in_the_units_group(example):
    directory, data, _ = example
    f = export(directory, "--units", "file", name="file-units.hdf5")
    bodies = f["PartType1"]
    box = f["Header"].attrs["BoxSize"]
    assert np.array_equal(bodies["Masses"][:], data.mass)
    assert bodies["Masses"][:].sum() == pytest.approx(1.0, rel=1e-14)
    assert np.array_equal(bodies["Coordinates"][:], data.x + box / 2)
    assert np.array_equal(bodies["Velocities"][:], data.v)
    units = f["Units"].attrs
    assert units["Unit length in cgs (U_L)"][0] == pytest.approx(data.Runit * 100, rel=1e-15)
    assert units["Unit mass in cgs (U_M)"][0] == pytest.approx(data.Mtot * 1000, rel=1e-15)
    assert units["Unit time in cgs (U_t)"][0] == pytest.approx(data.Runit * data.Vfac, rel=1e-15)
    assert f["Parameters"].attrs["Units"] == "file"
    # yt, told the units by the Units group, gives kilograms and metres all the same.
    everything = yt_dataset(directory / "file-units.hdf5", f).all_data()
    assert float(everything["all", "particle_mass"].sum().to("kg")) == pytest.approx(data.Mtot, rel=1e-12)
    shifted = everything["PartType1", "particle_position"].to("m").d - box / 2 * data.Runit
    assert np.allclose(shifted, data.x * data.Runit, rtol=0, atol=1e-14 * box * data.Runit)


def test_massless_tracers_keep_their_places_and_the_mass_is_the_central_bodys(tmp_path):
    directory = korvane2_run(tmp_path / "tracers", parameter_file(Fcen="1.0"))
    data = InitialData(directory / "ring.ini")
    f = export(directory)
    masses = f["PartType1/Masses"][:]
    assert masses[0] == data.Mtot
    assert (masses[1:] == 0).all() and len(masses) == 13
    ring = f["PartType1/Coordinates"][1:] - f["Header"].attrs["BoxSize"] / 2
    # On their conic about the star: between a (1 - e) and a (1 + e), a = 1 AU.
    au = 149597870691.0
    distances = np.linalg.norm(ring - (f["PartType1/Coordinates"][0] - f["Header"].attrs["BoxSize"] / 2), axis=1)
    assert (distances > 0.9 * au * (1 - 1e-9)).all() and (distances < 1.1 * au * (1 + 1e-9)).all()
    everything = yt_dataset(directory / "ic.hdf5", f).all_data()
    assert float(everything["all", "particle_mass"].sum().to("kg")) == pytest.approx(data.Mtot, rel=1e-14)


def test_one_body_sits_at_the_centre_of_a_box_of_one_length_unit(tmp_path):
    # A hand-written file: one body of the whole mass at the origin, at rest.
    header = ["0.0", "1.0"] + ["0.0"] * 14 + ["0.0", "1", "1", "1", "1.0", "0.5", "0.25", "1"]
    body = ["1.0"] + ["0.0"] * 12 + ["1.0E-3", "0.0"]
    trailer = ["0", "1", "2.0E+30", "1.5E+11", "2.5E-04"] + ["0"] * 10
    tmp_path.joinpath("ring.ini").write_text("\r\n".join(" ".join(r) for r in (header, body, trailer)) + "\r\n")
    f = export(tmp_path)
    assert f["Header"].attrs["BoxSize"] == 1.5e11
    assert list(f["PartType1/Coordinates"][0]) == [7.5e10] * 3
    assert list(f["PartType1/Masses"][:]) == [2e30]
    assert f["Parameters"].attrs["ParametersAvailable"] == 0
    everything = yt_dataset(tmp_path / "ic.hdf5", f).all_data()
    assert float(everything["all", "particle_mass"].sum().to("kg")) == pytest.approx(2e30, rel=1e-14)


def test_an_output_that_is_the_initial_data_file_is_refused(example):
    directory, _, _ = example
    before = (directory / "ring.ini").read_bytes()
    result = run([INSPECT, "--hdf5", "ring.ini", "ring.ini"], directory, status=2)
    assert "the --hdf5 file ring.ini is the same file as the initial-data file ring.ini" in result.stderr
    assert (directory / "ring.ini").read_bytes() == before
    assert not list(directory.glob(".ring.ini.*"))
