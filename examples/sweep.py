#!/usr/bin/env python3
"""A Monte Carlo sweep over pavement structures on a Dask cluster.

Draws layer thicknesses and moduli of a three-layer structure from their
distributions, analyses every structure under the same dual-tire load at the
same points, and collects the results in one table: a row per structure,
depth and point, with the drawn values beside the 27 quantities.

    examples/sweep.py --count 10000 --output sweep.csv        # a local cluster
    examples/sweep.py --scheduler tcp://host:8786 ...         # an existing one

The table is Parquet when the output name ends in .parquet (needs pyarrow),
else CSV. The draws depend only on --seed and --count, so a run is repeatable.
"""

import argparse
import os
import sys

import numpy as np
import pandas as pd

import lamso5

# The drawn quantities: (name, layer index, key, distribution and its two
# parameters). Thicknesses are normal (mm), moduli log-normal (MPa: the
# median and the standard deviation of the natural logarithm).
DRAWS = (
    ("h1", 0, "thickness", "normal", 150.0, 25.0),
    ("E1", 0, "modulus", "lognormal", 3000.0, 0.25),
    ("h2", 1, "thickness", "normal", 250.0, 40.0),
    ("E2", 1, "modulus", "lognormal", 300.0, 0.30),
    ("E3", 2, "modulus", "lognormal", 60.0, 0.35),
)

BASE = {
    "format": "lamso5-problem/1",
    "units": "SI",
    "layers": [
        {"thickness": 150, "modulus": 3000, "poisson": 0.35},
        {"thickness": 250, "modulus": 300, "poisson": 0.35},
        {"modulus": 60, "poisson": 0.4},
    ],
    "loads": [
        {"x": 0, "y": 0, "force": 20, "pressure": 0.7},
        {"x": 340, "y": 0, "force": 20, "pressure": 0.7},
    ],
    "points": [{"x": 0, "y": 0}, {"x": 170, "y": 0}, {"x": 300, "y": 0}, {"x": 600, "y": 0}],
    "depths": [0, {"layer": 1, "at": "bottom"}, {"layer": 3, "at": "top"}],
}


def draw_structures(count, seed=1):
    """The problems of the sweep (dicts with the problem file's keys), each
    titled by its sample number, and a table of the drawn values."""
    rng = np.random.default_rng(seed)
    drawn = {}
    for name, _, _, kind, centre, spread in DRAWS:
        if kind == "normal":
            # At least a tenth of the mean: a layer never vanishes.
            drawn[name] = np.maximum(rng.normal(centre, spread, count), 0.1 * centre)
        else:
            drawn[name] = centre * np.exp(rng.normal(0.0, spread, count))
    problems = []
    for sample in range(count):
        problem = {key: value for key, value in BASE.items() if key != "layers"}
        problem["layers"] = [dict(layer) for layer in BASE["layers"]]
        problem["title"] = f"sample {sample}"
        for name, layer, key, *_ in DRAWS:
            problem["layers"][layer][key] = float(drawn[name][sample])
        problems.append(problem)
    return problems, pd.DataFrame(drawn).rename_axis("sample").reset_index()


def analyze_chunk(first, problems, engine="converged"):
    """One chunk of the sweep on a worker thread: the analysis of each
    problem as one long table, its rows labelled with the sample number.
    The cluster's workers and threads give the parallelism, so the chunk
    takes one thread."""
    results = lamso5.analyze_many([lamso5.Problem.from_dict(p) for p in problems], engine=engine, jobs=1)
    table = lamso5.table(results).drop(columns=["file", "dataset", "title"])
    rows = [len(result.depths) * len(result.points) for result in results]
    table.insert(0, "sample", np.repeat(np.arange(first, first + len(results)), rows))
    return table


def run_sweep(client, problems, drawn, chunk_size=200, engine="converged", progress=True):
    """The sweep's table: every chunk analysed on the cluster, collected in
    the samples' order, the drawn values joined to each row."""
    from distributed import as_completed
    from tqdm import tqdm

    starts = range(0, len(problems), chunk_size)
    futures = [client.submit(analyze_chunk, start, problems[start:start + chunk_size], engine, pure=False)
               for start in starts]
    tables = {}
    with tqdm(total=len(problems), unit="structure", disable=not progress, file=sys.stderr) as bar:
        for future in as_completed(futures):
            table = future.result()
            tables[table["sample"].iloc[0]] = table
            bar.update(table["sample"].nunique())
    table = pd.concat([tables[start] for start in sorted(tables)], ignore_index=True)
    return drawn.merge(table, on="sample", validate="one_to_many")


def write_table(table, path):
    if path.endswith(".parquet"):
        table.to_parquet(path, index=False)  # needs pyarrow
    else:
        table.to_csv(path, index=False)


def output_problem(path):
    """Why the table could not be written to path, found before the sweep
    rather than after it; None when nothing is known against it."""
    folder = os.path.dirname(os.path.abspath(path))
    if not os.path.isdir(folder):
        return f"--output: there is no folder {folder}"
    if path.endswith(".parquet"):
        try:
            import pyarrow  # noqa: F401
        except ImportError:
            return "--output: a .parquet table needs pyarrow; name a .csv file"
    return None


def default_output():
    try:
        import pyarrow  # noqa: F401
        return "sweep.parquet"
    except ImportError:
        return "sweep.csv"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--count", type=int, default=1000, help="structures to draw (default 1000)")
    parser.add_argument("--seed", type=int, default=1, help="the random draws' seed (default 1)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="an existing Dask scheduler; default: a local cluster")
    parser.add_argument("--workers", type=int, help="the local cluster's workers (default: one per processor)")
    parser.add_argument("--chunk", type=int, default=200, help="structures per task (default 200)")
    parser.add_argument("--engine", choices=("classic", "converged"), default="converged")
    parser.add_argument("--output", default=default_output(), help="the table: .parquet (with pyarrow) or .csv")
    parser.add_argument("--quiet", action="store_true", help="no progress bar")
    args = parser.parse_args(argv)
    if args.count < 1 or args.chunk < 1:
        parser.error("--count and --chunk take a number of structures, 1 or more")
    if why := output_problem(args.output):
        parser.error(why)

    from lamso5.cluster import dask_client

    problems, drawn = draw_structures(args.count, args.seed)
    with dask_client(args.scheduler, args.workers) as client:
        table = run_sweep(client, problems, drawn, args.chunk, args.engine, progress=not args.quiet)
    try:
        write_table(table, args.output)
    except OSError as error:
        print(f"sweep.py: cannot write {args.output}: {error}", file=sys.stderr)
        return 1
    print(f"{args.count} structures, {len(table)} rows: {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
