"""The results of one analysed problem: the 27 quantities as numpy arrays
indexed [depth, point], the depths, points and layers, the units, the engine
and the input as the check completed it."""

from functools import cached_property
from types import MappingProxyType

import numpy as np

from . import _lamso5

QUANTITIES = _lamso5.QUANTITIES

# The signs and directions of every result ("stress", "strain", "z",
# "displacement", "principal"), the same words as the JSON output's
# "conventions" entry.
CONVENTIONS = MappingProxyType(dict(_lamso5.CONVENTIONS))

_STRESSES = {"SXX", "SYY", "SZZ", "SXY", "SXZ", "SYZ", "PS1", "PS2", "PS3", "PSS1", "PSS2", "PSS3"}
_DISPLACEMENTS = {"UX", "UY", "UZ"}
_LENGTHS = {"z", "x", "y"} | _DISPLACEMENTS

# The CSV's columns before the quantities.
CSV_COLUMNS = ("file", "dataset", "title", "z", "layer", "x", "y") + QUANTITIES


class Result:
    """``result["SZZ"]`` is a read-only array [depth, point] in the problem's
    units; ``result.depths`` (z of each depth as evaluated),
    ``result.layers_at_depth`` (the layer, from 1) and ``result.points``
    ([point, (x, y)]) label its axes. Signs and directions are those of
    ``result.conventions`` (lamso5.CONVENTIONS): stresses and strains
    positive in tension, z and UZ downward, engineering shear strains."""

    # Each made from the record when first asked for: a script that reads
    # one quantity pays for no more.

    def __init__(self, core):
        self._core = core

    @cached_property
    def _values(self):
        return self._core.values()

    @cached_property
    def depths(self):
        return self._core.depths()

    @cached_property
    def layers_at_depth(self):
        return self._core.layers()

    @cached_property
    def points(self):
        return self._core.points()

    @cached_property
    def units(self):
        """{"length": ..., "stress": ..., "force": ...}"""
        return self._core.units

    @property
    def conventions(self):
        """The signs and directions of the values, as the JSON output's
        "conventions" entry: lamso5.CONVENTIONS."""
        return CONVENTIONS

    @cached_property
    def engine(self):
        return self._core.engine

    @cached_property
    def title(self):
        return self._core.title

    @cached_property
    def file(self):
        return self._core.file

    @cached_property
    def number(self):
        return self._core.number

    @cached_property
    def precision(self):
        """{"input": ..., "values": ...}, each "single" or "double": a classic
        data set holds 32-bit floats and the classic engine computes in them;
        such numbers are exactly those floats (converted to the problem's
        units where they are not US units)."""
        return self._core.precision

    @cached_property
    def input(self):
        """The input as the check completed it: layers, base, interfaces,
        loads with force, pressure and radius, points, and the depths as
        processed (z and layer)."""
        return self._core.input

    def __getitem__(self, quantity):
        """One quantity's values [depth, point], in the problem's units (a
        strain as a ratio, no unit), signed as result.conventions says."""
        try:
            return self._values[QUANTITIES.index(quantity)]
        except ValueError:
            raise KeyError(f"{quantity!r} is not one of {', '.join(QUANTITIES)}") from None

    def __contains__(self, quantity):
        return quantity in QUANTITIES

    def keys(self):
        return QUANTITIES

    def unit(self, name):
        """The unit of a quantity or of z, x, y: the stress unit, the length
        unit, or "" for a strain."""
        if name in _STRESSES:
            return self.units["stress"]
        if name in _LENGTHS:
            return self.units["length"]
        if name in QUANTITIES:
            return ""
        raise KeyError(f"{name!r} has no unit here")

    def layer_bottoms(self):
        """The depths of the layers' bottoms, top to bottom (the semi-infinite
        last layer has none)."""
        thicknesses = [layer["thickness"] for layer in self.input["layers"] if "thickness" in layer]
        return list(np.cumsum(thicknesses)) if thicknesses else []

    def to_pandas(self):
        """A long table with the CSV's columns: one row per depth and point,
        depth by depth. ``attrs["units"]`` gives each column's unit and
        ``attrs["conventions"]`` the signs (lamso5.CONVENTIONS)."""
        return table([self])

    def __repr__(self):
        return (f"<lamso5.Result {self.title!r}: {len(self.depths)} depths x {len(self.points)} points, "
                f"{self.engine} engine, {self.units['length']}/{self.units['stress']}>")


def table(results):
    """One long table of several results (as each one's to_pandas, one
    after the other), built at once: much faster than concatenating each
    result's table. The units are the first result's: the values of results
    in other units are converted to them, as in the command line's CSV.
    Signs as lamso5.CONVENTIONS, also in ``attrs["conventions"]``."""
    import pandas as pd

    results = list(results)
    if not results:
        raise ValueError("a table needs at least one result")
    first = results[0]
    results = [r if r.units == first.units else Result(r._core.in_units_of(first._core)) for r in results]
    rows = [len(r.depths) * len(r.points) for r in results]
    columns = {
        "file": np.repeat(np.array([r.file for r in results], dtype=object), rows),
        "dataset": np.repeat(np.array([r.number for r in results], dtype=np.int64), rows),
        "title": np.repeat(np.array([r.title for r in results], dtype=object), rows),
        "z": np.concatenate([np.repeat(r.depths, len(r.points)) for r in results]),
        "layer": np.concatenate([np.repeat(r.layers_at_depth, len(r.points)) for r in results]).astype(np.int64),
        "x": np.concatenate([np.tile(r.points[:, 0], len(r.depths)) for r in results]),
        "y": np.concatenate([np.tile(r.points[:, 1], len(r.depths)) for r in results]),
    }
    values = np.concatenate([r._values.reshape(len(QUANTITIES), -1) for r in results], axis=1)
    for i, quantity in enumerate(QUANTITIES):
        columns[quantity] = values[i]
    frame = pd.DataFrame(columns, columns=list(CSV_COLUMNS), copy=False)
    frame.attrs["units"] = {name: first.unit(name) for name in ("z", "x", "y") + QUANTITIES}
    frame.attrs["engine"] = first.engine
    frame.attrs["conventions"] = dict(CONVENTIONS)
    return frame
