"""Seeded random damage to valid problems: every one is refused with a
ProblemError, TypeError or ValueError, or read and analysed (or refused by
the engine, as the converged one refuses a point so far from the loads
that its tables would not fit in memory) -- never a crash of the
interpreter."""

import copy
import math
import random

import numpy as np
import pytest

import lamso5
from conftest import DUAL_TIRES

ODD_VALUES = [None, True, False, 0, -1, 1e308, -1e-308, 2 ** 70, -(2 ** 63), float("nan"), float("inf"), "", "x",
              "\ud800", "é" * 300, [], [1, 2], {}, {"layer": 1}, {"x": 0}, (1,), {1, 2}, b"bytes", object(),
              np.float64(5), np.int8(3), np.array([1.0, 2.0]), np.array([[1.0]]), 1j, math.pi]


def paths(value, prefix=()):
    """Every place in the nested value: (container path, key)."""
    if isinstance(value, dict):
        for key, item in value.items():
            yield prefix + (key,)
            yield from paths(item, prefix + (key,))
    elif isinstance(value, list):
        for index, item in enumerate(value):
            yield prefix + (index,)
            yield from paths(item, prefix + (index,))


def damaged(problem, rng):
    problem = copy.deepcopy(problem)
    for _ in range(rng.randint(1, 3)):
        places = list(paths(problem))
        if not places:
            break
        *parent_path, key = rng.choice(places)
        parent = problem
        for step in parent_path:
            parent = parent[step]
        action = rng.random()
        if action < 0.6:
            parent[key] = rng.choice(ODD_VALUES)
        elif action < 0.8:
            del parent[key]
        elif isinstance(parent, dict):
            parent[rng.choice(["extra", "thickness", "rigid", "layer", "at", "grid"])] = rng.choice(ODD_VALUES)
        else:
            parent.append(copy.deepcopy(parent[key]))
    return problem


@pytest.mark.parametrize("seed", range(4))
def test_damaged_problems_are_refused_cleanly_or_analysed(seed):
    rng = random.Random(seed)
    outcomes = {"refused": 0, "analysed": 0}
    for _ in range(150):
        problem = damaged(DUAL_TIRES, rng)
        try:
            parsed = lamso5.Problem.from_dict(problem)
        except (lamso5.ProblemError, TypeError, ValueError) as error:
            assert str(error)
            outcomes["refused"] += 1
            continue
        assert lamso5.Problem.from_dict(parsed.to_dict()).to_dict() == parsed.to_dict()
        for engine in ("classic", "converged"):
            try:
                lamso5.analyze(parsed, engine=engine)
            except lamso5.AnalysisError as error:
                assert str(error)
        outcomes["analysed"] += 1
    assert outcomes["refused"] > 0
