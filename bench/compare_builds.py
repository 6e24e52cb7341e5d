#!/usr/bin/env python3
"""Side-by-side speed of two builds in one run: the engine cases, the basin,
the backcalculation rate and the converged command-line batch to CSV.

    bench/compare_builds.py OLD_BUILD NEW_BUILD [--rounds N] [--datasets N]

Each round runs every benchmark once in the old build and once in the new,
one after the other, so that the load of a shared machine falls on both
alike; the table gives the median of the rounds and the ratio old / new of
the medians (for rates new / old). Ratios within one build (classic against
converged) come from the same round's figures. Everything runs on one core
(benchmarks are single-threaded; the batch runs with --jobs 1 and reports
its user plus system CPU time per data set)."""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile

CASES = [
    ("runAnalysis/three_layers_dual_tyres", "(b) classic"),
    ("runConverged/three_layers_dual_tyres", "(b) converged"),
    ("runAnalysis/five_layers_rigid_base_ten_loads", "(c) classic"),
    ("runConverged/five_layers_rigid_base_ten_loads", "(c) converged"),
    ("classicBasin", "(d) classic basin"),
    ("deflectionBasin", "(d) converged basin"),
    ("BM_BackcalcOneCore", "backcalc one core"),
    ("runConvergedInWorkArea/three_layers_dual_tyres", "(b) converged, work area kept"),
    ("runConvergedInWorkArea/five_layers_rigid_base_ten_loads", "(c) converged, work area kept"),
]


def run_benchmark(program, name, min_time):
    out = subprocess.run([program, f"--benchmark_filter=^{name}$", f"--benchmark_min_time={min_time}",
                          "--benchmark_format=json"], check=False, capture_output=True, text=True).stdout
    if not out.strip():
        return None  # a benchmark this build does not have
    found = [b for b in json.loads(out)["benchmarks"] if b["name"] == name]
    if not found:
        return None
    b = found[0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    if "fits/s" in b:
        return ("rate", b["fits/s"])
    return ("time", b["cpu_time"] * scale)


def batch_input(path, count):
    """Three layers, dual tyres, 10 positions and 10 depths per data set, the
    moduli and thicknesses varying (as bench/batch_rate.sh makes them)."""
    with open(path, "w", newline="") as f:
        for i in range(count):
            f.write("%-20s\r\n" % f"BENCH {i}")
            f.write("%3d%3d%3d%3d  \r\n" % (3, 2, 10, 10))
            f.write("%12.3f%12.3f%12.3f\r\n" % (3 + (i % 7) * 0.5, 0.35, 150000 + (i % 97) * 5000))
            f.write("%12.3f%12.3f%12.3f\r\n" % (6 + (i % 11), 0.40, 15000 + (i % 89) * 500))
            f.write("%12.3f%12.3f%12.3f\r\n" % (0, 0.45, 5000 + (i % 23) * 250))
            f.write("%12.3f%12.3f%12.3f\r\n" % (4500, 80, 0))
            f.write("%12.3f%12.3f\r\n" % (0, 0))
            f.write("%12.3f%12.3f\r\n" % (13.5, 0))
            for p in range(10):
                f.write("%12.3f%12.3f\r\n" % (1.5 * p, (p % 3) * 2.0))
            for z in range(10):
                f.write("%12.3f\r\n" % (2.5 * z + (i % 5) * 0.1))


def run_batch(program, data, count):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([program, "analyze", data, "--engine", "converged", "--format", "csv", "--jobs", "1"],
                   check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return ("time", cpu / count)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--datasets", type=int, default=2000)
    parser.add_argument("--min-time", default="0.3")
    args = parser.parse_args()
    builds = {"old": args.old, "new": args.new}
    figures = {(side, name): [] for side in builds for name, _ in CASES + [("batch", "")]}
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "bench.dat")
        batch_input(data, args.datasets)
        for round_ in range(args.rounds):
            for name, _ in CASES:
                for side, build in builds.items():
                    result = run_benchmark(os.path.join(build, "bench", "lamso5_bench"), name, args.min_time)
                    if result:
                        figures[(side, name)].append(result)
            for side, build in builds.items():
                figures[(side, "batch")].append(run_batch(os.path.join(build, "src", "app", "lamso5"), data,
                                                          args.datasets))
            print(f"round {round_ + 1} of {args.rounds} done", file=sys.stderr)

    def median(side, name):
        values = figures[(side, name)]
        return statistics.median(v for _, v in values) if values else None

    def show(value, kind):
        if value is None:
            return "-"
        if kind == "rate":
            return f"{value:,.0f} /s"
        return f"{value * 1e6:,.1f} us" if value < 1e-2 else f"{value * 1e3:,.2f} ms"

    print(f"medians of {args.rounds} rounds; load average at the end: {os.getloadavg()[0]:.2f} (1 min) "
          f"{os.getloadavg()[1]:.2f} (5 min)")
    print(f"| case | {args.old} | {args.new} | new against old |")
    print("|---|---|---|---|")
    for name, label in CASES + [("batch", "converged batch to CSV, CPU per data set, --jobs 1")]:
        kind = figures[("new", name)][0][0] if figures[("new", name)] else "time"
        old, new = median("old", name), median("new", name)
        ratio = "-" if old is None or new is None else (
            f"{new / old:.2f}x" if kind == "rate" else f"{old / new:.2f}x faster")
        print(f"| {label} | {show(old, kind)} | {show(new, kind)} | {ratio} |")
    print()
    print("| ratio within a build (medians) | old | new |")
    print("|---|---|---|")
    for label, classic, converged in [("(b) classic / converged", CASES[0][0], CASES[1][0]),
                                      ("(c) classic / converged", CASES[2][0], CASES[3][0]),
                                      ("(d) classic basin / converged basin", CASES[4][0], CASES[5][0]),
                                      ("(b) classic / converged, work area kept", CASES[0][0], CASES[7][0]),
                                      ("(c) classic / converged, work area kept", CASES[2][0], CASES[8][0])]:
        row = []
        for side in builds:
            c, v = median(side, classic), median(side, converged)
            if c is None and v is not None and median("new", classic) is not None:
                # A build without the classic benchmark: the classic engine
                # is the same in both, so the other build's figure stands in.
                row.append(f"{median('new', classic) / v:.1f}x (classic from {args.new})")
                continue
            row.append("-" if c is None or v is None else f"{c / v:.1f}x")
        print(f"| {label} | {row[0]} | {row[1]} |")


if __name__ == "__main__":
    main()
