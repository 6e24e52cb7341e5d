"""Backcalculation: the layer moduli (and optionally the depth to a rigid
base) that reproduce one measured deflection basin."""

import json
from collections.abc import Mapping

from . import _lamso5
from .problem import Problem, _json_value


class Fit:
    """One drop's fit: ``moduli`` (top to bottom, the structure's stress
    unit), ``rms`` (percent, of the relative deflection errors), ``computed``
    (the fitted basin at ``offsets``, beside the ``measured`` one),
    ``iterations``, ``flags`` (texts such as "E2 at maximum", "E3 poorly
    determined", "no convergence") and ``base_depth`` (the fitted depth to a
    rigid base, else None); ``units`` names the length and stress units.
    Deflections are positive downward, as UZ in lamso5.CONVENTIONS."""

    __slots__ = ("moduli", "base_depth", "rms", "computed", "iterations", "evaluations", "flags", "offsets",
                 "measured", "pressure", "radius", "units")

    def __init__(self, core):
        for name in self.__slots__:
            setattr(self, name, core[name])

    def __repr__(self):
        moduli = ", ".join(f"{e:.5g}" for e in self.moduli)
        return f"<lamso5.Fit E = [{moduli}] {self.units['stress']}, rms {self.rms:.3f} %>"


def _floats(values, name):
    if hasattr(values, "tolist"):
        values = values.tolist()  # a numpy array
    try:
        return [float(v) for v in values]
    except (TypeError, ValueError):
        raise TypeError(f"{name}: a list of numbers is expected") from None


def backcalc(structure, offsets, deflections, radius, pressure=None, force=None):
    """The moduli that best reproduce the measured ``deflections`` at the
    sensors' ``offsets`` under a plate of ``radius`` loaded by ``pressure``
    or ``force`` (one of the two), all in the structure's units.

    ``structure`` is a dict with a problem file's keys, read as a structure
    for backcalculation: each layer's "modulus" is the seed, with optional
    "modulus_min" and "modulus_max" (default: the seed divided and multiplied
    by 100) or "fixed": true, and "base": {"depth_fit": true, ...} fits the
    depth to a rigid base; loads, points and depths are not needed. A
    Problem may be given instead, its moduli the seeds with the default
    ranges. Returns a Fit (deflections positive downward, as UZ in
    lamso5.CONVENTIONS). Raises ProblemError for a structure that cannot be
    fitted and ValueError for faulty drop values."""
    arguments = (_floats(offsets, "offsets"), _floats(deflections, "deflections"), float(radius),
                 None if pressure is None else float(pressure), None if force is None else float(force))
    if isinstance(structure, Problem):
        return Fit(_lamso5.backcalc_problem(structure._core, *arguments))
    if isinstance(structure, Mapping):
        return Fit(_lamso5.backcalc_json(json.dumps(_json_value(structure, "")), *arguments))
    raise TypeError(f"a structure is a dict with a problem file's keys or a Problem, not {type(structure).__name__}")
