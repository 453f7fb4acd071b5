"""korvane2.sweep on the local cores and on a two-worker Dask cluster, against builds of
the same points and against korvane2 on the same files; the sweep command and its map."""

import subprocess
import sys
import warnings

import pandas as pd
import pytest

import korvane2
from conftest import golden, run_program

# Ctilt and okf0 of one ring: okf0 0 stops the iteration (status 3), a negative okf0 ends
# at step 2 far from closure (status 4), the rest close (status 0).
GRID = {"Ctilt": [0.1, 0.2, 0.3, 0.4, 0.5], "okf0": [-0.5, 0.95]}


@pytest.fixture(scope="module")
def base():
    return korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat").replace(NRing=1, N30=24)


def expected_row(parameters):
    """The status and ring 1's okf of one build."""
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", korvane2.StructureWarning)
            run = korvane2.build(parameters)
    except korvane2.IterationStop:
        return 3, None
    return run.status, run.rings[0].okf


def test_a_local_sweep_has_one_row_per_point_as_its_builds_give(base):
    table = korvane2.sweep(base, {"Ctilt": [0.1, 0.3], "okf0": [0.0, -0.5, 0.95]})
    assert list(table[["Ctilt", "okf0"]].itertuples(index=False, name=None)) == [
        (0.1, 0.0), (0.1, -0.5), (0.1, 0.95), (0.3, 0.0), (0.3, -0.5), (0.3, 0.95)]
    for row in table.itertuples():
        status, okf = expected_row(base.replace(Ctilt=row.Ctilt, okf0=row.okf0))
        assert row.status == status
        assert (pd.isna(row.okf_1) if okf is None else row.okf_1 == okf)
    assert set(table["status"]) == {0, 3, 4}
    assert {"warnings", "okf_1", "steps_1", "closed_1", "seam_1"} <= set(table.columns)


@pytest.mark.parametrize("processes", [False, True])
def test_a_sweep_on_a_two_worker_cluster_gives_korvanes_statuses(base, processes, tmp_path):
    import distributed  # Debian's python3-distributed, installed by the set-up
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=processes,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        table = korvane2.sweep(base, GRID, client=client)
    assert len(table) == 10
    for i, row in enumerate(table.itertuples()):
        path = tmp_path / f"point{i}.dat"
        base.replace(Ctilt=row.Ctilt, okf0=row.okf0).write(path)
        assert row.status == run_program(tmp_path / f"run{i}", path), (row.Ctilt, row.okf0)
    assert set(table["status"]) == {0, 4}


def test_the_sweep_command_writes_the_table_and_the_map(base, tmp_path):
    base.write(tmp_path / "Korvane2.dat")
    done = subprocess.run([sys.executable, "-m", "korvane2", "sweep", str(tmp_path / "Korvane2.dat"),
                           "Ctilt=0.1:0.5:3", "okf0=-0.5:0.95:2", "--csv", str(tmp_path / "sweep.csv"),
                           "--map", str(tmp_path / "map.svg")], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    table = pd.read_csv(tmp_path / "sweep.csv")
    assert list(table["Ctilt"]) == [0.1, 0.1, 0.3, 0.3, 0.5, 0.5]
    assert list(table["okf0"]) == [-0.5, 0.95] * 3
    assert list(table["status"]) == [4, 0] * 3
    assert (tmp_path / "map.svg").read_text().lstrip().startswith("<?xml")


@pytest.mark.parametrize("axis", ["Ctilt=0.1:0.5", "Nope=1:2:3", "Ctilt=a:1:2", "Ctilt=0:1:0"])
def test_the_sweep_command_refuses_an_axis_it_cannot_read(axis, tmp_path):
    done = subprocess.run([sys.executable, "-m", "korvane2", "sweep", "Korvane2.dat", axis],
                          capture_output=True, text=True, cwd=tmp_path)
    assert done.returncode == 2
    assert repr(axis) in done.stderr
