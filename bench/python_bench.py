#!/usr/bin/env python3
"""Benchmarks of the Python package, as ratios measured in one run:

- analyze_many on every processor against the command line's batch run on
  the same 10,000 data sets (the rate in data sets per second);
- the cost that analyze adds per call on a 10 x 10 problem (ten points, ten
  depths) against the analysis alone, timed inside the module;
- backcalc_many against the command line's backcalc on the same 10,000
  drops at the same number of jobs (the rate in fits per second).

usage: PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py --program build/src/app/lamso5
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import lamso5
from lamso5 import _lamso5

EXAMPLES = pathlib.Path(__file__).resolve().parents[1] / "examples"
DATA_FILES = ("fivelayr.dat", "dualtire.dat", "basemods.dat", "halfspc.dat", "rigidff.dat", "rigidnf.dat")

TEN_BY_TEN = {
    "format": "lamso5-problem/1", "title": "ten by ten", "units": "SI",
    "layers": [{"thickness": 100, "modulus": 3000, "poisson": 0.35},
               {"thickness": 250, "modulus": 300, "poisson": 0.35}, {"modulus": 60, "poisson": 0.4}],
    "loads": [{"x": 0, "y": 0, "force": 20, "pressure": 0.7}, {"x": 340, "y": 0, "force": 20, "pressure": 0.7}],
    "points": [{"x": 40.0 * i, "y": 0} for i in range(10)],
    "depths": [0, 20, 40, 60, 99, 150, 200, 300, 400, 600],
}


def best_of(runs, action):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def many_data_sets(folder, count):
    """A data file of count data sets: the examples' data sets, over and over."""
    blocks = [(EXAMPLES / name).read_bytes() for name in DATA_FILES]
    sizes = [len(lamso5.load(EXAMPLES / name)) for name in DATA_FILES]
    path = pathlib.Path(folder) / "many.dat"
    written, i = 0, 0
    with open(path, "wb") as out:
        while written + sizes[i % len(blocks)] <= count:
            out.write(blocks[i % len(blocks)])
            written += sizes[i % len(blocks)]
            i += 1
        filler = next(b for b, n in zip(blocks, sizes) if n == 1)
        out.write(filler * (count - written))
    return path


def batch_rate(program, count, runs):
    with tempfile.TemporaryDirectory() as folder:
        path = many_data_sets(folder, count)
        problems = lamso5.load(path)
        assert len(problems) == count
        output = pathlib.Path(folder) / "out.csv"
        command = [program, "analyze", str(path), "--format", "csv", "--output", str(output)]
        cli = best_of(runs, lambda: subprocess.run(command, check=True))
        python = best_of(runs, lambda: lamso5.analyze_many(problems))
        tables = best_of(runs, lambda: lamso5.table(lamso5.analyze_many(problems)))
    print(f"{count} data sets on {len(os.sched_getaffinity(0))} processors (best of {runs}):")
    print(f"  command line analyze --format csv:   {count / cli:9.0f} data sets/s")
    print(f"  analyze_many:                        {count / python:9.0f} data sets/s"
          f"  ({cli / python:.2f} x the command line's rate)")
    print(f"  analyze_many, then lamso5.table:     {count / tables:9.0f} data sets/s")


def many_drops(folder, count):
    """A drops CSV of count drops: the example survey's drops over and over,
    each deflection moved by its own 1 % noise (seeded) so that no two fits
    are the same."""
    import numpy as np

    drops = lamso5.read_drops(EXAMPLES / "backcalc" / "survey.F25")
    rows = drops.iloc[np.arange(count) % len(drops)].reset_index(drop=True)
    sensors = [f"d{o:g}" for o in drops.attrs["offsets"]]
    noise = np.random.default_rng(26).normal(1, 0.01, (count, len(sensors)))
    rows[sensors] = rows[sensors].to_numpy() * noise
    rows["station"] = [f"{i}" for i in range(count)]
    path = pathlib.Path(folder) / "drops.csv"
    rows[["station", "force", "radius"] + sensors].to_csv(path, index=False, float_format="%.17g")
    return path


def backcalc_rate(program, count, jobs, runs):
    import json

    structure_path = EXAMPLES / "backcalc" / "structure.json"
    structure = json.loads(structure_path.read_text())
    with tempfile.TemporaryDirectory() as folder:
        path = many_drops(folder, count)
        drops = lamso5.read_drops(path)
        assert len(drops) == count
        output = pathlib.Path(folder) / "fits.csv"
        command = [program, "backcalc", str(structure_path), str(path), "--jobs", str(jobs), "--output", str(output)]
        # Alternating rounds, the best of each: the machine's load changes both alike.
        cli, python = float("inf"), float("inf")
        for _ in range(runs):
            cli = min(cli, best_of(1, lambda: subprocess.run(command, check=True)))
            python = min(python, best_of(1, lambda: lamso5.backcalc_many(structure, drops, jobs=jobs)))
    print(f"{count} drops, {jobs} jobs (best of {runs}):")
    print(f"  command line backcalc:               {count / cli:9.0f} fits/s")
    print(f"  backcalc_many:                       {count / python:9.0f} fits/s"
          f"  ({cli / python:.2f} x the command line's rate)")


def call_overhead(engine, repeats, runs):
    problem = lamso5.Problem.from_dict(TEN_BY_TEN)
    # Alternating rounds, the best of each: the machine's load changes both alike.
    inside, through = float("inf"), float("inf")
    for _ in range(runs):
        inside = min(inside, _lamso5.seconds_per_analysis(problem._core, engine, lamso5.DEFAULT_TOLERANCE, repeats))
        through = min(through, best_of(1, lambda: [lamso5.analyze(problem, engine=engine)
                                                   for _ in range(repeats)]) / repeats)
    print(f"analyze on a 10 x 10 problem, {engine} engine: {through * 1e6:8.1f} us a call, the analysis alone "
          f"{inside * 1e6:8.1f} us: the call adds {(through - inside) / inside * 100:5.1f} %")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the lamso5 program")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4, help="jobs of the backcalculation rates")
    args = parser.parse_args()
    batch_rate(args.program, args.count, args.runs)
    backcalc_rate(args.program, args.count, args.jobs, args.runs)
    for engine in ("classic", "converged"):
        call_overhead(engine, 100, 5 * args.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
