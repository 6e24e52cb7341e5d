"""Backcalculation: the layer moduli (and optionally the depth to a rigid
base) that reproduce measured deflection basins: one drop, or a whole
survey read from an F25, PDDX or drops CSV file and fitted in parallel."""

import json
import re
import warnings
from collections.abc import Mapping

import numpy as np

from . import _lamso5
from .arguments import jobs_argument
from .errors import PlausibilityWarning
from .problem import Problem, _json_value


class Fit:
    """One drop's fit: ``moduli`` (a numpy array, top to bottom, the
    structure's stress unit), ``rms`` (percent, of the relative deflection errors), ``computed``
    (the fitted basin at ``offsets``, beside the ``measured`` one; numpy
    arrays),
    ``iterations``, ``flags`` (texts such as "E2 at maximum", "E3 poorly
    determined", "no convergence") and ``base_depth`` (the fitted depth to a
    rigid base, else None); ``units`` names the length and stress units.
    Deflections are positive downward, as UZ in lamso5.CONVENTIONS."""

    __slots__ = ("moduli", "base_depth", "rms", "computed", "iterations", "evaluations", "flags", "offsets",
                 "measured", "pressure", "radius", "units")

    _ARRAYS = ("moduli", "computed", "offsets", "measured")

    def __init__(self, core):
        for name in self.__slots__:
            value = core[name]
            setattr(self, name, np.asarray(value, dtype=float) if name in self._ARRAYS else value)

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
    _weigh_deflections(structure, arguments[1])
    if isinstance(structure, Problem):
        return Fit(_lamso5.backcalc_problem(structure._core, *arguments))
    if isinstance(structure, Mapping):
        return Fit(_lamso5.backcalc_json(json.dumps(_json_value(structure, "")), *arguments))
    raise TypeError(f"a structure is a dict with a problem file's keys or a Problem, not {type(structure).__name__}")


def _weigh_deflections(structure, deflections):
    """A PlausibilityWarning for the first deflection no pavement shows in
    the structure's units (micrometres typed where millimetres are meant)."""
    given = structure.to_dict() if isinstance(structure, Problem) else structure
    system = given.get("units") if isinstance(given, Mapping) else None
    if system not in ("SI", "US"):
        return
    for deflection in deflections:
        odd = _lamso5.implausible_deflection(deflection, system)
        if odd:
            warnings.warn(f"deflections: {odd}", PlausibilityWarning, stacklevel=3)
            return


def _structure_call(structure, from_problem, from_json, *arguments):
    if isinstance(structure, Problem):
        return from_problem(structure._core, *arguments)
    if isinstance(structure, Mapping):
        return from_json(json.dumps(_json_value(structure, "")), *arguments)
    raise TypeError(f"a structure is a dict with a problem file's keys or a Problem, not {type(structure).__name__}")


_SENSOR = re.compile(r"d(\d+(?:\.\d*)?)")


def read_drops(path, units="SI"):
    """The drops of a survey file: a Dynatest F25 file, a PDDX file or
    lamso5's drops CSV, told apart by content. A pandas DataFrame, one row
    per drop: ``station``, the station fields the file fills (``chainage``
    in m, ``side``, ``lane``, ``time``, ``asphalt temperature``, ``surface
    temperature`` and ``air temperature`` in °C, ``latitude``,
    ``longitude``, ``condition``, ``comment``; a number not given is NaN),
    ``drop`` (its number at the station), ``force`` or ``pressure``,
    ``radius``, then one column per sensor named by its offset (``d0``,
    ``d300``), in ``units`` ("SI": mm, kN, MPa; or "US": in, lbf, psi).
    ``attrs`` holds ``units`` (with ``chainage`` and ``temperature``) and
    ``offsets``. A fault raises ValueError naming the file, line and field;
    a file that cannot be read raises the OSError naming it; warnings (an
    unknown F25 record) are issued as UserWarning."""
    import pandas as pd

    core = _lamso5.read_drops(str(path), str(units))
    for text in core["warnings"]:
        warnings.warn(text, UserWarning, stacklevel=2)
    frame = pd.DataFrame(core["columns"])
    frame.attrs["units"] = dict(core["units"], chainage="m", temperature="\u00b0C")
    frame.attrs["offsets"] = list(core["offsets"])
    return frame


def _sensor_columns(frame):
    columns = [(float(m.group(1)), name) for name in frame.columns
               if isinstance(name, str) and (m := _SENSOR.fullmatch(name))]
    if not columns:
        raise ValueError("drops: no sensor column; name each by its offset (d0, d300, ...)")
    return [offset for offset, _ in columns], [name for _, name in columns]


_SYSTEMS = {"SI": {"length": "mm", "force": "kN", "stress": "MPa"}, "US": {"length": "in", "force": "lbf", "stress": "psi"}}


def _same_units(given, units):
    if any(given.get(k) not in (None, units[k]) for k in ("length", "force", "stress")):
        raise ValueError(f"drops are in {given['length']}, {given['force']} and {given['stress']}, the structure in "
                         f"{units['length']}, {units['force']} and {units['stress']}; read them with the structure's units")


def backcalc_many(structure, drops, jobs=None):
    """Every drop of ``drops`` (a DataFrame as read_drops gives, in the
    structure's units: ``force`` or ``pressure``, ``radius`` and the sensor
    columns d0, d300, ...) fitted on ``jobs`` C++ threads (default: one per
    processor), with the interpreter lock released; Ctrl-C stops the fits
    and raises KeyboardInterrupt. The same fits as backcalc drop by drop.

    Returns a DataFrame, one row per drop in their order: the drops' other
    columns (station fields) first, then ``E1`` ... ``En`` (the structure's
    stress unit), ``base depth`` (when fitted), ``rms`` (%), ``iterations``,
    ``evaluations``, ``flags`` (texts joined by "; ", empty when none), and
    per row numpy arrays ``offsets``, ``measured`` and ``computed`` for
    plot.basin_fit; ``attrs["units"]`` names the units."""
    import pandas as pd

    threads = jobs_argument(jobs)
    if "force" in drops.columns and "pressure" in drops.columns:
        raise ValueError("drops: give a force or a pressure column, not both")
    if "force" not in drops.columns and "pressure" not in drops.columns:
        raise ValueError("drops: no force or pressure column")
    by_force = "force" in drops.columns
    if "radius" not in drops.columns:
        raise ValueError("drops: no radius column")
    offsets, sensors = _sensor_columns(drops)
    given = drops.attrs.get("units")
    deflections = drops[sensors].to_numpy(dtype=float)
    loads = drops["force" if by_force else "pressure"].to_numpy(dtype=float)
    radii = drops["radius"].to_numpy(dtype=float)
    if given and isinstance(structure, Mapping) and structure.get("units") in _SYSTEMS:
        _same_units(given, _SYSTEMS[structure["units"]])
    core = _structure_call(structure, _lamso5.backcalc_many_problem, _lamso5.backcalc_many_json, offsets,
                           deflections.tolist(), radii.tolist(), loads.tolist(), by_force, threads)
    units = core["units"]
    if given:
        _same_units(given, units)
    beside = drops.drop(columns=sensors + ["force" if by_force else "pressure", "radius"]).reset_index(drop=True)
    fits = pd.DataFrame({f"E{k + 1}": core["moduli"][:, k] for k in range(core["moduli"].shape[1])})
    if not np.all(np.isnan(core["base_depth"])):
        fits["base depth"] = core["base_depth"]
    fits["rms"] = core["rms"]
    fits["iterations"] = core["iterations"]
    fits["evaluations"] = core["evaluations"]
    fits["flags"] = core["flags"]
    offsets = np.asarray(offsets)
    fits["offsets"] = [offsets] * len(fits)
    fits["measured"] = list(deflections)
    fits["computed"] = list(core["computed"])
    table = pd.concat([beside, fits], axis=1)
    table.attrs["units"] = dict(units, chainage="m", temperature="\u00b0C")
    return table
