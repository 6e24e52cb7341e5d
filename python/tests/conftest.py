"""Shared fixtures: the examples folder, the program, and problems to analyse."""

import copy
import csv
import io
import os
import pathlib
import subprocess

import pytest

EXAMPLES = pathlib.Path(os.environ.get("LAMSO5_EXAMPLES", pathlib.Path(__file__).parents[2] / "examples"))

# A three-layer structure in SI units under dual tires, on a line of points.
DUAL_TIRES = {
    "format": "lamso5-problem/1",
    "title": "Dual tires",
    "units": "SI",
    "layers": [
        {"thickness": 100, "modulus": 3000, "poisson": 0.35},
        {"thickness": 250, "modulus": 300, "poisson": 0.35},
        {"modulus": 60, "poisson": 0.4},
    ],
    "loads": [
        {"x": 0, "y": 0, "force": 20, "pressure": 0.7},
        {"x": 340, "y": 0, "force": 20, "pressure": 0.7},
    ],
    "points": [{"x": x, "y": 0} for x in (0, 85, 170, 340, 600)],
    "depths": [0, 50, {"layer": 1, "at": "bottom"}, {"layer": 2, "at": "top"}, 200, 350, 500],
}


@pytest.fixture
def dual_tires():
    return copy.deepcopy(DUAL_TIRES)


@pytest.fixture(scope="session")
def examples():
    return EXAMPLES


def program():
    binary = os.environ.get("LAMSO5_BINARY")
    if not binary:
        pytest.fail("LAMSO5_BINARY names the lamso5 program (ctest sets it)")
    return binary


def command_line_csv(*arguments):
    """The rows of `lamso5 analyze ... --format csv`, as dicts keyed by the
    column names without their units ("z [mm]" is "z"), and its standard
    error (where the problems it skipped are named). A run that analyses
    nothing writes nothing."""
    run = subprocess.run([program(), "analyze", *arguments, "--format", "csv"], capture_output=True)
    assert run.returncode in (0, 1), run.stderr
    if not run.stdout:  # nothing analysed: not even a header
        return [], run.stderr.decode("utf-8")
    reader = csv.reader(io.StringIO(run.stdout.decode("utf-8"), newline=""))
    header = [name.split(" [")[0] for name in next(reader)]
    return [dict(zip(header, row)) for row in reader], run.stderr.decode("utf-8")
