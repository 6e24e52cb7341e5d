#!/usr/bin/env python3
"""The Monte Carlo reliability of a design on a Dask cluster.

Splits the samples of the design's "reliability" block into chunks of
sample indices, computes each chunk on a worker, and merges them into one
result: a sample's random numbers depend only on the seed and its index, so
the merged result is the one a single machine gives, bit for bit.

    examples/reliability_dask.py examples/design/reliability-si.json --samples 1000000
    examples/reliability_dask.py DESIGN --scheduler tcp://head:8786 --chunk 5000
    examples/reliability_dask.py DESIGN --samples 200 --check    # equals the single-machine run

Without --scheduler it starts a local cluster (--workers N, one thread
each); with one it uses the cluster running there (each worker needs the
lamso5 package on its PYTHONPATH).
"""

import argparse
import copy
import json
import sys

import lamso5

DEFAULT_DESIGN = "examples/design/reliability-si.json"


def design_with_samples(path, samples=None):
    """The design file as a dict, its sample count replaced when given."""
    with open(path, encoding="utf-8") as file:
        design = json.load(file)
    if "reliability" not in design:
        raise ValueError(f"{path}: the design has no \"reliability\" block")
    if samples is not None:
        design = copy.deepcopy(design)
        design["reliability"]["samples"] = samples
    return design


def chunk(design, first, count):
    """One chunk on a worker: the samples first .. first + count - 1, on one
    thread (the cluster's workers give the parallelism)."""
    return lamso5.reliability_samples(design, first=first, count=count, jobs=1)


def simulate_on(client, design, chunk_size, progress=True):
    """The merged result of every chunk computed on the cluster."""
    from distributed import as_completed
    from tqdm import tqdm

    samples = design["reliability"]["samples"]
    futures = [client.submit(chunk, design, first, min(chunk_size, samples - first), pure=False)
               for first in range(0, samples, chunk_size)]
    parts = []
    with tqdm(total=samples, unit="sample", disable=not progress, file=sys.stderr) as bar:
        for future in as_completed(futures):
            part = future.result()
            parts.append(part)
            bar.update(len(part))
    return lamso5.merge_samples(design, parts)


def same_result(merged, single):
    """Whether two results hold the same samples and summary, bit for bit."""
    return merged.summary == single.summary and merged.samples.equals(single.samples)


def describe(result):
    estimate, low, high = result.reliability
    life = result.summary["governing"]["life_years"]["percentiles"]
    lines = [f"{result.summary['samples']} samples, seed {result.summary['seed']}: {result.summary['drawn']}",
             f"reliability over the design period of {result.design_period:g} years: {estimate:.4f} "
             f"(95 % interval {low:.4f} to {high:.4f}, Clopper-Pearson)",
             "governing life [years]: " + ", ".join(f"{p} % {life[p]:.2f}" for p in ("5", "15", "50", "85", "95")),
             "sensitivity of the life (rank correlation): "
             + ", ".join(f"{s['input']} {s['rank_correlation']:+.3f}" for s in result.summary["sensitivities"])]
    return "\n".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("design", nargs="?", default=DEFAULT_DESIGN, help=f"a design file (default {DEFAULT_DESIGN})")
    parser.add_argument("--samples", type=int, help="samples in all (default: the design's)")
    parser.add_argument("--chunk", type=int, default=2000, help="samples per task (default 2000)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="an existing Dask scheduler; default: a local cluster")
    parser.add_argument("--workers", type=int, help="the local cluster's workers (default: one per processor)")
    parser.add_argument("--check", action="store_true", help="also run every sample here and compare (small cases)")
    parser.add_argument("--samples-csv", metavar="FILE", help="write a row per sample")
    parser.add_argument("--quiet", action="store_true", help="no progress bar")
    args = parser.parse_args(argv)
    if args.chunk < 1:
        parser.error("--chunk takes a number of samples, 1 or more")
    try:
        design = design_with_samples(args.design, args.samples)
    except (OSError, ValueError) as error:
        print(f"reliability_dask.py: {error}", file=sys.stderr)
        return 2

    from lamso5.cluster import dask_client

    try:
        with dask_client(args.scheduler, args.workers) as client:
            merged = simulate_on(client, design, args.chunk, progress=not args.quiet)
    except lamso5.ProblemError as error:
        print(f"reliability_dask.py: {error}", file=sys.stderr)
        return 1
    print(describe(merged))
    if args.samples_csv:
        merged.samples.to_csv(args.samples_csv, index=False)
    if args.check:
        single = lamso5.reliability(design)
        if not same_result(merged, single):
            print("the merged result differs from the single-machine run", file=sys.stderr)
            return 1
        print("the merged result equals the single-machine run, bit for bit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
