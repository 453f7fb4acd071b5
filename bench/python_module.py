"""Benchmarks of the Python module korvane2 against the program korvane2 (wall time,
median of REPEAT runs; for the large ring also the processor time), printed as the table
rows of bench/RESULTS.md:

  sweep   1000 small rings (N30 24) through korvane2.sweep on the local cores, against
          1000 runs of korvane2 in 1000 folders from a shell loop;
  dask    40 rings of 20000 bodies swept on a local Dask cluster of 2 workers, against 1;
  large   the ring of 100000 bodies built from Python, against korvane2 on the same file.

  PYTHONPATH=build/release/python /usr/bin/python3 bench/python_module.py \\
      build/release/src/korvane2 [sweep|dask|large ...] [--repeat N]

The ring is the one of bench/parameter_file.sh (Ctilt 0.3, okf0 0.9, EPS 1e-10).
"""

import argparse
import os
import resource
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

import korvane2

BENCH = Path(__file__).resolve().parent


def parameter_file(path, N30):
    text = subprocess.run(["bash", "-c", f"source {BENCH / 'parameter_file.sh'} && parameter_file {N30}"],
                          capture_output=True, check=True).stdout
    path.write_bytes(text)
    return korvane2.Parameters.read(path)


def processor_time(who):
    usage = resource.getrusage(who)
    return usage.ru_utime + usage.ru_stime


def median_time(action, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def bench_sweep(program, scratch, repeat):
    base = parameter_file(scratch / "Korvane2.dat", 24)
    grid = {"okf0": [0.9 + i * 1e-4 for i in range(1000)]}
    folders = scratch / "folders"

    def shell_loop():
        subprocess.run(["bash", "-c", f"""
            rm -rf {folders}; mkdir {folders}
            for i in $(seq 0 999); do
              mkdir {folders}/$i && cp {scratch}/Korvane2.dat {folders}/$i/ &&
              (cd {folders}/$i && {program} </dev/null >/dev/null 2>&1) || [ $? -eq 4 ]
            done"""], check=True)

    python = median_time(lambda: korvane2.sweep(base, grid), repeat)
    shell = median_time(shell_loop, repeat)
    print(f"| 1000 rings of 24 bodies | korvane2.sweep, local cores: {python:.2f} s | "
          f"korvane2 in 1000 folders: {shell:.2f} s | {shell / python:.1f} × |")


def bench_dask(program, scratch, repeat):
    from distributed import Client, LocalCluster

    base = parameter_file(scratch / "Korvane2.dat", 20000)
    grid = {"okf0": [0.9 + i * 1e-4 for i in range(40)]}
    times = {}
    for workers in (1, 2):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None,
                          env={"OMP_NUM_THREADS": "1"}) as cluster, Client(cluster) as client:
            times[workers] = median_time(lambda: korvane2.sweep(base, grid, client=client), repeat)
    print(f"| 40 rings of 20000 bodies | Dask, 2 workers: {times[2]:.2f} s | 1 worker: {times[1]:.2f} s | "
          f"{times[1] / times[2]:.2f} × |")


def bench_large(program, scratch, repeat):
    base = parameter_file(scratch / "Korvane2.dat", 100000)
    run_dir = scratch / "large"
    run_dir.mkdir()
    (run_dir / "Korvane2.dat").write_bytes((scratch / "Korvane2.dat").read_bytes())

    def program_run():
        subprocess.run([program], cwd=run_dir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def python_run():
        korvane2.build(base).write(run_dir)

    # In turn, so that a change of the machine's load falls on both alike. Besides the wall
    # time, the processor time of each (user and system, of this process for the build and
    # of the child for korvane2): on a machine shared with other work the wall time
    # depends on what the other work does meanwhile, the processor time hardly.
    python_times, program_times, python_cpu, program_cpu = [], [], [], []
    for _ in range(repeat):
        before = processor_time(resource.RUSAGE_SELF)
        python_times.append(median_time(python_run, 1))
        python_cpu.append(processor_time(resource.RUSAGE_SELF) - before)
        before = processor_time(resource.RUSAGE_CHILDREN)
        program_times.append(median_time(program_run, 1))
        program_cpu.append(processor_time(resource.RUSAGE_CHILDREN) - before)
    python, shell = statistics.median(python_times), statistics.median(program_times)
    print(f"| 1 ring of 100000 bodies, files written, wall | korvane2.build + write: {python:.2f} s | "
          f"korvane2: {shell:.2f} s | {100 * (python / shell - 1):+.1f} % |")
    python, shell = statistics.median(python_cpu), statistics.median(program_cpu)
    print(f"| the same, processor time | korvane2.build + write: {python:.2f} s | "
          f"korvane2: {shell:.2f} s | {100 * (python / shell - 1):+.1f} % |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("which", nargs="*", default=["sweep", "dask", "large"])
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    benches = {"sweep": bench_sweep, "dask": bench_dask, "large": bench_large}
    print("| what | Python | baseline | ratio |")
    print("|---|---:|---:|---:|")
    for which in args.which:
        with tempfile.TemporaryDirectory() as scratch:
            benches[which](program, Path(scratch), args.repeat)


if __name__ == "__main__":
    main()
