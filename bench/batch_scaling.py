#!/usr/bin/env python3
"""How the converged batch scales with the number of jobs, for two builds
side by side in one run: the command line's analyze to CSV and Python's
analyze_many on the same data sets, at 1, 2, 4, ... jobs and one per
processor.

    bench/batch_scaling.py OLD_BUILD NEW_BUILD [--datasets N] [--rounds N]

At every job count the builds run one after the other, so that the load of
a shared machine falls on both alike; each figure is the median wall time
of the rounds, with the speed-up against the same build at one job.
analyze_many runs in a Python of its own for each build (its module from
BUILD/python)."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_builds import batch_input  # noqa: E402

# The system's Python, whose packages (numpy) the module needs, as make
# bench runs it.
PYTHON = "/usr/bin/python3"

# Loads the data sets once, then times analyze_many at each job count given.
PYTHON_RUN = """
import sys, time
import lamso5
problems = lamso5.load(sys.argv[1])
for jobs in map(int, sys.argv[2:]):
    start = time.perf_counter()
    lamso5.analyze_many(problems, jobs=jobs, engine="converged")
    print(time.perf_counter() - start, flush=True)
"""


def job_counts():
    cores = len(os.sched_getaffinity(0))
    counts, n = [], 1
    while n < cores:
        counts.append(n)
        n *= 2
    return counts + [cores]


def command_line(build, data, jobs):
    start = time.perf_counter()
    subprocess.run([os.path.join(build, "src", "app", "lamso5"), "analyze", data, "--engine", "converged",
                    "--format", "csv", "--jobs", str(jobs)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def analyze_many(build, data, jobs):
    environment = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))
    out = subprocess.run([PYTHON, "-c", PYTHON_RUN, data, str(jobs)], check=True, capture_output=True,
                         text=True, env=environment).stdout
    return float(out.split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--datasets", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--no-python", action="store_true")
    args = parser.parse_args()
    builds = {"old": args.old, "new": args.new}
    ways = {"batch": command_line} if args.no_python else {"batch": command_line, "analyze_many": analyze_many}
    counts = job_counts()
    times = {}
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "bench.dat")
        batch_input(data, args.datasets)
        for round_ in range(args.rounds):
            for jobs in counts:
                for way, run in ways.items():
                    for side, build in builds.items():
                        times.setdefault((way, side, jobs), []).append(run(build, data, jobs))
            print(f"round {round_ + 1} of {args.rounds} done", file=sys.stderr)
    load = os.getloadavg()
    print(f"{args.datasets} converged data sets, medians of {args.rounds} rounds; load average at the end "
          f"{load[0]:.2f} (1 min) {load[1]:.2f} (5 min)")
    for way in ways:
        print(f"\n| {way}: jobs | old | new | new against old |")
        print("|---|---|---|---|")
        for jobs in counts:
            row = []
            for side in builds:
                t = statistics.median(times[(way, side, jobs)])
                one = statistics.median(times[(way, side, 1)])
                row.append(f"{t:.2f} s ({one / t:.1f}x)")
            old, new = (statistics.median(times[(way, side, jobs)]) for side in builds)
            print(f"| {jobs} | {row[0]} | {row[1]} | {old / new:.2f}x faster |")


if __name__ == "__main__":
    main()
