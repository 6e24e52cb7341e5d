"""The design analysis of a design file: critical strains, transfer
functions, damage over seasons and traffic, life and thickness.

    result = lamso5.damage("examples/design/si.json")    # or a dict with its keys
    result.table          # a DataFrame, one row per season, load group and criterion
    result.totals         # a DataFrame, one row per criterion: damage, life, by season and load group
    result.governing, result.life, result.remaining_life, result.thickness
    result.reliability    # with a "reliability" block: a lamso5.Reliability (.summary, .samples), else None
"""

import json

import pandas as pd

from . import _lamso5
from .monte_carlo import _design_text, _jobs, _simulated


class Damage:
    """A design analysis. ``data`` is the command line's JSON as a dict
    (``lamso5 damage DESIGN --format json``); strains are in microstrain,
    tension positive, compression negative; lengths in the design's units."""

    def __init__(self, data, text, name):
        self.data = data
        self._text = text
        self._name = name
        # The Monte Carlo simulation of the design's "reliability" block:
        # a lamso5.Reliability with the summary and the samples, or None.
        self.reliability = None

    @property
    def units(self):
        return self.data["units"]

    @property
    def title(self):
        return self.data["title"]

    @property
    def table(self):
        """One row per season, load group and criterion: the critical strain
        (microstrain) and its location, N, n and the damage n/N."""
        length = self.units["length"]
        rows = [{"season": c["season"], "group": c["group"], "criterion": c["criterion"],
                 "strain [microstrain]": c["strain"], f"x [{length}]": c["x"], f"y [{length}]": c["y"],
                 f"z [{length}]": c["z"], "layer": c["layer"], "N": float("inf") if c["N"] is None else c["N"],
                 "n": c["n"], "damage": c["damage"], "flag": c["flag"]} for c in self.data["cells"]]
        return pd.DataFrame(rows)

    @property
    def totals(self):
        """One row per criterion: Miner's sum over the design period, the
        life in years and the damage by season and by load group; None
        without traffic."""
        if "totals" not in self.data:
            return None
        seasons = [s["name"] for s in self.data["seasons"]]
        groups = [g["name"] for g in self.data["load_groups"]]
        rows = []
        for t in self.data["totals"]:
            row = {"criterion": t["criterion"], "damage": t["damage"],
                   "life [years]": float("inf") if t["life"] is None else t["life"]}
            row.update({f"damage {name}": v for name, v in zip(seasons, t["by_season"])})
            row.update({f"damage {name}": v for name, v in zip(groups, t["by_group"])})
            rows.append(row)
        return pd.DataFrame(rows)

    @property
    def governing(self):
        """The criterion of the shortest life (None without traffic)."""
        return self.data.get("governing")

    @property
    def life(self):
        """The governing life in years (inf when nothing is damaged; None without traffic)."""
        if "life" not in self.data:
            return None
        return float("inf") if self.data["life"] is None else self.data["life"]

    @property
    def remaining_life(self):
        if "remaining_life" not in self.data:
            return None
        return float("inf") if self.data["remaining_life"] is None else self.data["remaining_life"]

    @property
    def thickness(self):
        """The thickness found by the design's search (its length unit), or
        None when there is no search or the range does not hold the target
        (``data["thickness"]["error"]`` says why)."""
        return self.data.get("thickness", {}).get("thickness")

    def field(self, season, group, criterion, points):
        """The criterion's strain (m/m) at the (x, y) points of the plan area
        under the load group in the season, from the tables the search uses."""
        index = {"season": [s["name"] for s in self.data["seasons"]],
                 "group": [g["name"] for g in self.data["load_groups"]],
                 "criterion": [c["name"] for c in self.data["criteria"]]}
        chosen = []
        for kind, value in (("season", season), ("group", group), ("criterion", criterion)):
            if isinstance(value, str):
                if value not in index[kind]:
                    raise KeyError(f"{kind} {value!r} is not one of {', '.join(index[kind])}")
                value = index[kind].index(value)
            chosen.append(int(value))
        return _lamso5.damage_field(self._text, self._name, *chosen, [(float(x), float(y)) for x, y in points])

    def __repr__(self):
        if self.governing is None:
            return f"<Damage {self.title!r}: critical strains only>"
        return f"<Damage {self.title!r}: governing {self.governing}, life {self.life:.4g} years>"


def damage(design, jobs=None):
    """The design analysis of a design (a dict with a design file's keys, or
    its path), as ``lamso5 damage`` gives it: seasons on ``jobs`` threads
    (default: one per processor). Raises ProblemError (with ``path``) for a
    fault in the design and AnalysisError when the engine refuses a
    season's structure. A "reliability" block's simulation follows, as
    lamso5.reliability runs it (Ctrl-C stops it)."""
    text, name = _design_text(design)
    result = Damage(json.loads(_lamso5.damage(text, name, _jobs(jobs))), text, name)
    if "reliability" in json.loads(text):
        result.reliability = _simulated(text, name, jobs)
    return result
