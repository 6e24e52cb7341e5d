"""Monte Carlo reliability of a design: the samples of its "reliability"
block (drawn layers and traffic, each sample's damage and life per
criterion) and their summary, as the command line computes them.

    result = lamso5.reliability("examples/design/reliability-si.json")
    result.summary["governing"]["reliability"]   # estimate, low, high (95 %, Clopper-Pearson)
    result.samples                               # a DataFrame: a row per sample
    part = lamso5.reliability_samples(design, first=0, count=1000)   # a run of the samples
    whole = lamso5.merge_samples(design, [part, ...])                # any split, the same result

A sample's numbers depend only on the seed and its index, so runs of the
samples computed anywhere (threads, processes, machines) merge to exactly
the result of one run.
"""

import json
import os
from collections.abc import Mapping

import numpy as np
import pandas as pd

from . import _lamso5
from .arguments import jobs_argument


def _design_text(design):
    """The design file's text and the name its messages give it."""
    if isinstance(design, Mapping):
        return json.dumps(design), "design"
    if isinstance(design, (str, os.PathLike)):
        with open(design, encoding="utf-8") as file:
            return file.read(), os.fspath(design)
    raise TypeError(f"a design (a dict with a design file's keys, or its path) is expected, not {type(design).__name__}")


_jobs = jobs_argument


class Samples:
    """A run of consecutive samples: ``first`` (the first one's index) and
    the table's columns as numpy arrays; plain Python data, so that it
    travels between processes (a Dask worker's result)."""

    def __init__(self, table):
        self.table = table

    @property
    def first(self):
        return self.table["first"]

    def __len__(self):
        columns = self.table["damage"] or self.table["input_values"]
        return len(columns[0]) if columns else 0

    def __getstate__(self):
        return self.table

    def __setstate__(self, state):
        self.table = state


def _frame(table, length_unit):
    """One row per sample: its index, the random inputs, each criterion's
    damage and life, and the governing ones (the CSV's columns)."""
    count = len(table["damage"][0])
    columns = {"sample": np.arange(table["first"], table["first"] + count, dtype=np.int64)}
    for name, values in zip(table["inputs"], table["input_values"]):
        columns[f"{name} [{length_unit}]" if name.startswith("h") else f"{name} factor"] = values
    for name, damage, life in zip(table["criteria"], table["damage"], table["life"]):
        columns[f"damage {name}"] = damage
        columns[f"life {name} [years]"] = life
    columns["damage governing"] = np.max(np.vstack(table["damage"]), axis=0)
    columns["life governing [years]"] = np.min(np.vstack(table["life"]), axis=0)
    return pd.DataFrame(columns)


class Reliability:
    """A simulation's result.

    ``summary``: the command line's JSON as a dict (per criterion and
    "governing": damage and life_years with mean, cv and percentiles 5, 15,
    50, 85, 95; reliability with its 95 % Clopper-Pearson interval; the
    sensitivities: each input's rank correlation with the governing life).
    ``samples``: a DataFrame, a row per sample. ``thickness``: at the target
    reliability when the block names one, else None.
    """

    def __init__(self, table, summary, thickness=None, title=""):
        self.summary = summary
        self.samples = _frame(table, summary["length_unit"])
        self.thickness = thickness
        self.title = title

    @property
    def reliability(self):
        """The governing reliability: (estimate, low, high)."""
        r = self.summary["governing"]["reliability"]
        return r["estimate"], r["low"], r["high"]

    @property
    def design_period(self):
        return self.summary["design_period_years"]

    def __repr__(self):
        estimate, low, high = self.reliability
        return (f"<Reliability {estimate:.4f} (95 % interval {low:.4f} to {high:.4f}) "
                f"over {self.summary['samples']} samples>")


def _title(text):
    try:
        return json.loads(text).get("title", "")
    except ValueError:
        return ""


def reliability(design, jobs=None):
    """Every sample of the design's reliability block on ``jobs`` threads
    (default: one per processor), or the thickness search at its target.
    ``design`` is a dict with a design file's keys or a path. Raises
    ProblemError (with ``path``) for a fault in the design, AnalysisError
    when the search cannot reach the target; Ctrl-C stops it."""
    return _simulated(*_design_text(design), jobs)


def _simulated(text, name, jobs):
    result = _lamso5.reliability_run(text, name, _jobs(jobs))
    return Reliability(result, json.loads(result["summary"]), result["thickness"], _title(text))


def reliability_samples(design, first=0, count=None, jobs=None):
    """The samples ``first`` to ``first + count - 1`` of the design's
    simulation (``count`` default: up to the block's "samples")."""
    text, name = _design_text(design)
    return Samples(_lamso5.reliability_samples(text, name, first, count, _jobs(jobs)))


def merge_samples(design, parts):
    """Runs of samples of one design (any order, no gap, no overlap) as the
    result of one run: the same values and summary, bit for bit."""
    text, name = _design_text(design)
    merged = _lamso5.reliability_merge([part.table for part in parts], text, name)
    return Reliability(merged, json.loads(merged["summary"]), None, _title(text))
