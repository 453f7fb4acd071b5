"""A sweep on a Dask cluster started as users start one on many machines: `dask scheduler`
and two `dask worker` processes (here on this machine) with the module's folder on
PYTHONPATH, reached by korvane2.sweep through a Client and by the sweep command through
--scheduler; the statuses are korvane2's on the same files."""

import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

import pandas as pd
import pytest

import korvane2
from conftest import golden, run_program

# Ctilt and okf0 of one ring: the negative okf0 ends at step 2 far from closure (status
# 4), okf0 0.95 closes (status 0).
GRID = {"Ctilt": [0.1, 0.2, 0.3, 0.4, 0.5], "okf0": [-0.5, 0.95]}


def dask_command(role):
    """`dask scheduler` or `dask worker`; Debian's modules where the dask command is missing."""
    if shutil.which("dask"):
        return ["dask", role]
    return ["/usr/bin/python3", "-m", f"distributed.cli.dask_{role}"]


@pytest.fixture(scope="module")
def scheduler(tmp_path_factory):
    """The address of a scheduler with two single-thread workers, stopped after the tests."""
    folder = tmp_path_factory.mktemp("cluster")
    scheduler_file = folder / "scheduler.json"
    env = dict(os.environ, PYTHONPATH=str(Path(korvane2.__file__).resolve().parents[1]), OMP_NUM_THREADS="1")
    common = ["--no-dashboard", "--scheduler-file", str(scheduler_file)]
    processes = [subprocess.Popen(dask_command("scheduler") + ["--host", "127.0.0.1", "--port", "0"] + common,
                                  env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        for name in ("worker-1", "worker-2"):
            processes.append(subprocess.Popen(
                dask_command("worker") + ["--name", name, "--nthreads", "1", "--no-nanny", "--host", "127.0.0.1"]
                + common, env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        from distributed import Client
        deadline = time.monotonic() + 60
        while not scheduler_file.exists() and time.monotonic() < deadline:
            time.sleep(0.1)
        address = json.loads(scheduler_file.read_text())["address"]
        with Client(address, timeout=30) as client:
            client.wait_for_workers(2, timeout=60)
        yield address
    finally:
        for p in reversed(processes):
            p.terminate()
        for p in processes:
            try:
                p.wait(timeout=20)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


@pytest.fixture(scope="module")
def base():
    return korvane2.Parameters.read(golden("three_rings_with_table") / "Korvane2.dat").replace(NRing=1, N30=24)


def program_statuses(base, points, folder):
    """korvane2's exit status on the parameter file of each (Ctilt, okf0)."""
    statuses = []
    for i, (Ctilt, okf0) in enumerate(points):
        path = folder / f"point{i}.dat"
        base.replace(Ctilt=Ctilt, okf0=okf0).write(path)
        statuses.append(run_program(folder / f"run{i}", path))
    return statuses


def test_a_sweep_through_a_client_gives_korvanes_statuses(scheduler, base, tmp_path):
    from distributed import Client
    with Client(scheduler) as client:
        table = korvane2.sweep(base, GRID, client=client)
        # The sweep ran on the cluster's two worker processes.
        assert sorted(w["name"] for w in client.scheduler_info()["workers"].values()) == ["worker-1", "worker-2"]
    points = list(table[["Ctilt", "okf0"]].itertuples(index=False, name=None))
    assert len(points) == 10
    assert list(table["status"]) == program_statuses(base, points, tmp_path)
    assert set(table["status"]) == {0, 4}


def test_the_sweep_command_runs_on_the_scheduler_it_is_given(scheduler, base, tmp_path):
    base.write(tmp_path / "Korvane2.dat")
    done = subprocess.run([sys.executable, "-m", "korvane2", "sweep", str(tmp_path / "Korvane2.dat"),
                           "Ctilt=0.1:0.5:5", "okf0=-0.5:0.95:2", "--scheduler", scheduler,
                           "--csv", str(tmp_path / "sweep.csv")], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    table = pd.read_csv(tmp_path / "sweep.csv")
    points = list(table[["Ctilt", "okf0"]].itertuples(index=False, name=None))
    assert points == [(c, o) for c in GRID["Ctilt"] for o in GRID["okf0"]]
    assert list(table["status"]) == program_statuses(base, points, tmp_path)
