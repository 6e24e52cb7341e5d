"""Pictures with matplotlib: the surface deflection basin, a quantity against
depth through the layers, a quantity over a vertical section, and a
backcalculation's fit against its measured basin, and a survey's fitted
moduli along the road.

Given a problem (a Problem or a dict with a problem file's keys), basin,
profile and section evaluate their own dense set of points and depths with
the converged engine; given a Result they draw its points and depths. Each
returns its Figure and, given a path, also writes it there. The parts they
share (labels with unit and sign, strains in microstrain, the depth axis,
the load footprints) are in lamso5.picture."""

import numpy as np

from .arguments import whole_number
from . import picture
from .result import Result

# How densely a problem is evaluated when no numbers are given.
BASIN_POINTS = 121
PROFILE_DEPTHS_PER_LAYER = 40
SECTION_COLUMNS = 97
SECTION_DEPTHS = 72


# --- Evaluating a problem densely --------------------------------------------

def _problem_dict(source):
    from . import Problem

    if isinstance(source, Problem):
        return source.to_dict()
    if isinstance(source, dict):
        return Problem.from_dict(source).to_dict()  # checked, so faults name their key
    raise TypeError(f"a Result, a Problem or a dict with a problem file's keys is expected, not "
                    f"{type(source).__name__}")


def _analyzed(problem, points, depths, engine):
    from . import analyze

    dense = {key: value for key, value in problem.items() if key not in ("points", "grid", "depths", "engine")}
    dense.update(points, depths=depths)
    return analyze(dense, engine=engine)


def _structure(problem, engine):
    """The problem's input as the check completes it (loads with force,
    pressure and radius; layer thicknesses), from one point at one depth."""
    load = problem["loads"][0]
    return _analyzed(problem, {"points": [{"x": load["x"], "y": load["y"]}]}, [0], engine)


def problem_points(problem):
    """The (x, y) of each point of a problem dict, its "points" or its "grid"
    (x outer, y inner)."""
    if "points" in problem:
        return [(p["x"], p["y"]) for p in problem["points"]]
    return [(x, y) for x in problem["grid"]["x"] for y in problem["grid"]["y"]]


def _nice(value):
    """value rounded up to a multiple of half its power of ten (1145 to
    1500, 573 to 600)."""
    step = 10.0 ** np.floor(np.log10(value)) / 2
    return float(np.ceil(value / step * (1 - 1e-12)) * step)


def _largest_radius(probe):
    return max(load["radius"] for load in probe.input["loads"])


def _bottom_of_picture(probe, depth):
    """How deep a profile or section reaches: the depth given, else the
    rigid base, else half as deep again as the last interface and at least
    six load radii."""
    if depth is not None:
        if not float(depth) > 0:
            raise ValueError(f"depth: {float(depth):g} is not a depth below the surface; give a positive one")
        return float(depth)
    bottoms = probe.layer_bottoms()
    if probe.input["base"] is not None:
        return bottoms[-1]
    return _nice(max(1.5 * (bottoms[-1] if bottoms else 0.0), 6 * _largest_radius(probe)))


def _layer_depths(probe, bottom, counts):
    """Depths through each layer reached above ``bottom``, each layer from
    its top to its bottom (both named by layer, so that an interface is
    evaluated on both of its sides), ``counts[k]`` depths in layer k+1."""
    tops = [0.0] + probe.layer_bottoms()
    depths = []
    for number, top in enumerate(tops, start=1):
        if top >= bottom:
            break
        ends = number < len(tops) and tops[number] <= bottom
        end = tops[number] if ends else bottom
        inside = np.linspace(top, end, max(counts[number - 1], 3))[1:-1]
        depths.append({"layer": number, "at": "top"})
        depths += [float(z) for z in inside if z - top > 1e-3 * (end - top)]
        depths.append({"layer": number, "at": "bottom"} if ends else float(end))
    return depths


# --- The basin ---------------------------------------------------------------

def _along_line(points):
    """Each point's position along the straight line through them, the name
    of that coordinate, and the line's origin and direction (position =
    (point - origin) . direction): x when they share their y, y when they
    share their x, else the distance from the end point that has the
    smallest x (then y). A ValueError when they do not lie on one line."""
    if len(points) < 2:
        raise ValueError("a line needs at least two points")
    if np.all(points[:, 1] == points[0, 1]):
        return points[:, 0].copy(), "x", np.array([0.0, points[0, 1]]), np.array([1.0, 0.0])
    if np.all(points[:, 0] == points[0, 0]):
        return points[:, 1].copy(), "y", np.array([points[0, 0], 0.0]), np.array([0.0, 1.0])
    start = points[np.lexsort((points[:, 1], points[:, 0]))[0]]
    offsets = points - start
    far = offsets[np.argmax(np.hypot(*offsets.T))]
    length = np.hypot(*far)
    across = np.abs(offsets[:, 0] * far[1] - offsets[:, 1] * far[0]) / length
    if np.any(across > 1e-9 * length):
        raise ValueError("the points do not lie on one straight line")
    return offsets @ far / length, "distance along the line of points", start, far / length


def _line_loads(loads, origin, direction):
    """The loads as seen on the line: x their position along it, y their
    distance from it, so that footprints on the line are those at y = 0."""
    normal = np.array([-direction[1], direction[0]])
    seen = []
    for load in loads:
        offset = np.array([load["x"], load["y"]]) - origin
        seen.append(dict(load, x=float(offset @ direction), y=float(offset @ normal)))
    return seen


def _basin_problem(source, distance, y, count, engine):
    problem = _problem_dict(source)
    probe = _structure(problem, engine)
    loads = probe.input["loads"]
    y = loads[0]["y"] if y is None else float(y)
    distance = _nice(12 * _largest_radius(probe)) if distance is None else float(distance)
    if not distance > 0:
        raise ValueError(f"distance: {distance:g} is not a positive distance")
    if count < 50:
        raise ValueError(f"points: {count} is too few for a basin; give 50 or more")
    start = min(load["x"] for load in loads)
    end = max(load["x"] for load in loads) + distance
    xs = np.union1d(np.linspace(start, end, count), [load["x"] for load in loads])
    return _analyzed(problem, {"grid": {"x": xs.tolist(), "y": [y]}}, [0], engine)


def basin(source, path=None, ax=None, distance=None, y=None, points=BASIN_POINTS, engine="converged"):
    """The surface deflection UZ along a line, drawn downwards from zero as
    the surface deflects, the load footprints shaded.

    Given a problem, the line runs parallel to x at ``y`` (default: the
    first load's y) from the first load's centre to ``distance`` beyond the
    last one (default: twelve load radii, rounded up), ``points`` points
    (50 or more) and the load centres. Given a Result, its points (on one
    straight line) at the depth 0. Values are in the problem's length unit;
    the signs follow lamso5.CONVENTIONS (UZ positive downward)."""
    if isinstance(source, Result):
        result = source
    else:
        result = _basin_problem(source, distance, y, int(points), engine)
    surface = np.flatnonzero(result.depths == 0)
    if surface.size == 0:
        raise ValueError("the results have no depth at the surface (0)")
    along, name, origin, direction = _along_line(result.points)
    order = np.argsort(along, kind="stable")
    deflection = result["UZ"][surface[0]][order]
    figure, ax = picture.figure(ax)
    units = result.units
    picture.draw_footprints(ax, _line_loads(result.input["loads"], origin, direction), 0.0, units)
    sparse = len(order) < 30
    ax.plot(along[order], deflection, marker="o" if sparse else None, color="C0", linewidth=1.8,
            label="surface deflection")
    ax.set_xlabel(picture.axis_label(name, units["length"]))
    ax.set_ylabel(picture.quantity_label("UZ", units, "surface deflection"))
    low, high = min(0.0, float(np.nanmin(deflection))), max(0.0, float(np.nanmax(deflection)))
    ax.set_ylim(high + 0.08 * (high - low or 1.0), low)  # downwards, as the surface moves; zero on the axis
    ax.set_xlim(along.min(), along.max())
    ax.axhline(0.0, color="0.3", linewidth=0.8)
    ax.grid(True, alpha=0.3)
    ax.legend(loc="lower right", fontsize=9)
    ax.set_title(_title(result, "surface deflection basin"))
    return picture.finish(figure, path)


def _title(result, what):
    return f"{result.title}: {what}" if result.title else what


# --- The profile -------------------------------------------------------------

def _profile_problem(source, point, depth, per_layer, engine):
    problem = _problem_dict(source)
    if isinstance(point, (int, np.integer)):
        points = problem_points(problem)
        if not 0 <= point < len(points):
            raise ValueError(f"point: {point} is not an index of the problem's {len(points)} point(s), "
                             f"0 to {len(points) - 1}")
        x, y = points[point]
    else:
        x, y = (float(v) for v in point)
    probe = _structure(problem, engine)
    bottom = _bottom_of_picture(probe, depth)
    layers = len(probe.input["layers"])
    depths = _layer_depths(probe, bottom, [int(per_layer)] * layers)
    return _analyzed(problem, {"points": [{"x": x, "y": y}]}, depths, engine), 0


def profile(source, quantity, point=0, path=None, ax=None, depth=None, per_layer=PROFILE_DEPTHS_PER_LAYER,
            engine="converged"):
    """A quantity against depth at one point, depth downwards, strains in
    microstrain, each layer drawn as a line of its own so that the jump at
    an interface shows; layer boundaries dashed and labelled.

    Given a problem, ``point`` is an index into its points or an (x, y)
    pair; the profile is evaluated ``per_layer`` depths through each layer,
    both sides of every interface, down to ``depth`` (default: a rigid
    base, else half as deep again as the last interface, at least six load
    radii). Given a Result, ``point`` indexes result.points and its depths
    are drawn. Units are the problem's; signs follow lamso5.CONVENTIONS
    (tension positive)."""
    picture.quantity(quantity)
    if isinstance(source, Result):
        result, column = source, point
    else:
        result, column = _profile_problem(source, point, depth, per_layer, engine)
    figure, ax = picture.figure(ax, size=(6.5, 6.5))
    factor = picture.scale(quantity)
    sparse = len(result.depths) < 15
    for index, layer in enumerate(np.unique(result.layers_at_depth)):
        rows = np.flatnonzero(result.layers_at_depth == layer)
        rows = rows[np.argsort(result.depths[rows], kind="stable")]
        ax.plot(result[quantity][rows, column] * factor, result.depths[rows], color="C0", linewidth=1.8,
                marker="o" if sparse else None, label=quantity if index == 0 else None, gid=f"layer {layer}")
    ax.axvline(0.0, color="0.3", linewidth=0.8)
    ax.set_xlabel(picture.quantity_label(quantity, result.units))
    picture.depth_axis(ax, result.layer_bottoms(), result.units["length"], _floor(source, result),
                       _base_depth(result))
    x, y = result.points[column]
    ax.set_title(_title(result, f"{quantity} at x = {x:g}, y = {y:g} {result.units['length']}"))
    ax.grid(True, alpha=0.3)
    return picture.finish(figure, path)


def _floor(source, result):
    """The depth axis' floor: the deepest depth of a dense evaluation,
    which is its chosen bottom; a little below a result's deepest, so that
    a point there is not drawn on the frame."""
    deepest = float(result.depths.max())
    return deepest if not isinstance(source, Result) else deepest * 1.05 or 1.0


def _base_depth(result):
    base = result.input["base"]
    return None if base is None else base["depth"]


# --- The section -------------------------------------------------------------

def _plane_points(result, y):
    """The points of the vertical plane, their distances along it, and the
    line's name, origin and direction: all points when they lie on one
    line, else those of a grid at the y given (default: the first point's)."""
    points = result.points
    if y is None:
        try:
            return (np.arange(len(points)),) + _along_line(points)
        except ValueError:
            y = points[0, 1]
    chosen = np.flatnonzero(points[:, 1] == y)
    if chosen.size < 2:
        raise ValueError(f"fewer than two points lie at y = {y:g}")
    return (chosen,) + _along_line(points[chosen])


def section_plane(result, quantity, y=None):
    """The data of section for a Result: positions along the plane, the
    depths (each once; at an interface the lower layer's side), the values
    [depth, point] and the name of the horizontal coordinate."""
    chosen, along, name, _, _ = _plane_points(result, y)
    order_along = np.argsort(along, kind="stable")
    columns = chosen[order_along]
    # Deepest layer last: at an interface keep the value of the layer below.
    order = np.lexsort((result.layers_at_depth, result.depths))
    depths = result.depths[order]
    keep = np.append(depths[1:] != depths[:-1], True)
    rows = order[keep]
    if rows.size < 2:
        raise ValueError("a section needs at least two different depths")
    return along[order_along], result.depths[rows], result[quantity][np.ix_(rows, columns)], name


def _section_problem(source, y, distance, depth, columns, rows, engine):
    problem = _problem_dict(source)
    probe = _structure(problem, engine)
    loads = probe.input["loads"]
    y = loads[0]["y"] if y is None else float(y)
    distance = _nice(6 * _largest_radius(probe)) if distance is None else float(distance)
    bottom = _bottom_of_picture(probe, depth)
    xs = np.linspace(min(load["x"] for load in loads) - distance, max(load["x"] for load in loads) + distance,
                     int(columns))
    # Depths shared among the layers by thickness, at least six in each.
    tops = [0.0] + [b for b in probe.layer_bottoms() if b < bottom] + [bottom]
    counts = [max(6, round(int(rows) * (low - high) / bottom)) for high, low in zip(tops, tops[1:])]
    counts += [6] * (len(probe.input["layers"]) - len(counts))
    depths = _layer_depths(probe, bottom, counts)
    return _analyzed(problem, {"grid": {"x": xs.tolist(), "y": [y]}}, depths, engine)


def _colour_scale(low, high, levels):
    """Contour levels and colours: blue for negative values (compression),
    red for positive ones (tension), white at zero, the same shade for the
    same magnitude on either side."""
    from matplotlib.colors import Normalize
    from matplotlib.ticker import MaxNLocator

    bounds = MaxNLocator(levels).tick_values(low, high)
    reach = max(abs(bounds[0]), abs(bounds[-1])) or 1.0
    return bounds, "RdBu_r", Normalize(-reach, reach)


def section(source, quantity, y=None, path=None, ax=None, levels=15, distance=None, depth=None,
            columns=SECTION_COLUMNS, rows=SECTION_DEPTHS, engine="converged"):
    """Filled contours of a quantity over a vertical plane parallel to x,
    depth downwards, strains in microstrain, load footprints above the
    surface; negative values blue, positive ones red.

    Given a problem, a regular grid of ``columns`` positions from
    ``distance`` before the first load to as far beyond the last (default:
    six load radii, rounded up) at ``y`` (default: the first load's y),
    and about ``rows`` depths shared among the layers down to ``depth`` (as
    for profile); each layer is contoured on its own, from its top to its
    bottom, so that a jump at an interface stays sharp. Given a Result, its
    points on one line (for a grid, those at y) and its depths, the
    evaluation points marked. The Figure's ``contours`` lists the filled
    ContourSets. Units are the problem's; signs follow lamso5.CONVENTIONS."""
    if not whole_number(levels) or levels < 1:
        raise ValueError(f"levels: {levels!r} is not a number of contour levels (a whole number, 1 or more)")
    picture.quantity(quantity)
    figure, ax = picture.figure(ax, size=(8, 4.8))
    factor = picture.scale(quantity)
    if isinstance(source, Result):
        result = source
        along, depths, values, name = section_plane(result, quantity, y)
        _, _, _, origin, direction = _plane_points(result, y)
        bands = [(depths, values * factor)]
    else:
        result = _section_problem(source, y, distance, depth, columns, rows, engine)
        along, name, origin, direction = _along_line(result.points)
        bands = []
        for layer in np.unique(result.layers_at_depth):
            chosen = np.flatnonzero(result.layers_at_depth == layer)
            bands.append((result.depths[chosen], result[quantity][chosen] * factor))
    low = min(float(np.nanmin(v)) for _, v in bands)
    high = max(float(np.nanmax(v)) for _, v in bands)
    bounds, cmap, norm = _colour_scale(low, high, levels)
    figure.contours = [ax.contourf(along, z, v, levels=bounds, cmap=cmap, norm=norm) for z, v in bands]
    if isinstance(source, Result):
        grid_x, grid_z = np.meshgrid(along, bands[0][0])
        ax.plot(grid_x.ravel(), grid_z.ravel(), linestyle="none", marker=".", color="k", markersize=3,
                label="evaluation points")
    figure.colorbar(figure.contours[0], ax=ax, label=picture.quantity_label(quantity, result.units))
    ax.set_xlabel(picture.axis_label(name, result.units["length"]))
    picture.depth_axis(ax, result.layer_bottoms(), result.units["length"], _floor(source, result),
                       _base_depth(result))
    _surface_footprints(ax, _line_loads(result.input["loads"], origin, direction), result.units)
    ax.set_title(_title(result, f"{quantity} in the vertical plane y = {result.points[0, 1]:g} "
                                f"{result.units['length']}"), pad=12)
    return picture.finish(figure, path)


def _surface_footprints(ax, loads, units):
    """The loads' footprints as dark bars on the surface, just above the axes."""
    from matplotlib.patches import Rectangle
    from matplotlib.transforms import blended_transform_factory

    across = blended_transform_factory(ax.transData, ax.transAxes)
    for index, (start, end, load) in enumerate(picture.footprint_extents(loads, 0.0)):
        ax.add_patch(Rectangle((start, 1.0), end - start, 0.035, transform=across, facecolor="0.15",
                               edgecolor="none", zorder=3, clip_on=False, gid="load footprint",
                               label=f"load footprint: {picture.load_words(load, units)}" if index == 0 else None))
    if ax.patches:
        ax.legend(loc="lower left", fontsize=8, framealpha=0.9)  # the layer names are on the right


# --- The backcalculation's fit -----------------------------------------------

def _fit_parts(fit):
    """offsets, measured, computed, rms, moduli, units and the title's
    station words of a Fit or of a row of backcalc_many's table (units from
    its attrs)."""
    if hasattr(fit, "index") and "computed" in fit.index:  # a pandas row
        moduli = [fit[name] for name in fit.index if isinstance(name, str) and name[:1] == "E" and name[1:].isdigit()]
        units = getattr(fit, "attrs", {}).get("units", {})
        station = f"station {fit['station']}: " if "station" in fit.index else ""
        return fit["offsets"], fit["measured"], fit["computed"], fit["rms"], moduli, units, station
    return fit.offsets, fit.measured, fit.computed, fit.rms, fit.moduli, fit.units, ""


def basin_fit(fit, path=None, ax=None):
    """A backcalculation Fit, or a row of backcalc_many's table: the measured
    deflections as points against the fitted basin as a line, drawn
    downwards as the surface deflects (positive downward, as UZ in
    lamso5.CONVENTIONS), with the moduli and the RMS error in the title."""
    offsets, measured, computed, rms, moduli, units, station = _fit_parts(fit)
    figure, ax = picture.figure(ax)
    length = units.get("length")
    ax.plot(offsets, computed, marker=".", label=f"fitted, rms {rms:.2f} %")
    ax.plot(offsets, measured, linestyle="none", marker="o", fillstyle="none", label="measured")
    ax.set_xlabel(picture.axis_label("offset from the plate centre", length))
    ax.set_ylabel(picture.axis_label("surface deflection", length, "positive downward"))
    ax.invert_yaxis()  # downwards, as the surface moves
    ax.grid(True, alpha=0.3)
    ax.legend()
    text = ", ".join(f"E{i + 1} {e:.4g}" for i, e in enumerate(moduli))
    ax.set_title(f"{station}fitted moduli [{units.get('stress', '')}]: {text}")
    return picture.finish(figure, path)


# --- moduli --------------------------------------------------------------------

def moduli(fits, path=None, ax=None):
    """Each layer's fitted modulus along the road, on a logarithmic scale:
    a point per fit against the chainage (or the row number when the table
    has none) and a line through the geometric mean of the fits at each
    chainage; a fit with flags (a bound reached, poorly determined, no
    convergence) is crossed in red. ``fits`` is backcalc_many's table. The
    points of layer n have gid "En", its line "En mean", the crosses
    "flagged"."""
    figure, ax = picture.figure(ax)
    layers = [name for name in fits.columns if isinstance(name, str) and name[:1] == "E" and name[1:].isdigit()]
    if not layers or len(fits) == 0:
        raise ValueError("moduli: a table of fits with E1, E2, ... columns is expected")
    units = fits.attrs.get("units", {})
    if "chainage" in fits.columns and not fits["chainage"].isna().all():
        along = fits["chainage"].to_numpy(dtype=float)
        ax.set_xlabel(picture.axis_label("chainage", units.get("chainage", "m")))
    else:
        along = np.arange(len(fits), dtype=float)
        ax.set_xlabel("fit (row of the table)")
    stations, index = np.unique(along, return_inverse=True)
    flagged = (fits["flags"] != "").to_numpy() if "flags" in fits.columns else np.zeros(len(fits), bool)
    for name in layers:
        values = fits[name].to_numpy(dtype=float)
        points = ax.plot(along, values, linestyle="none", marker="o", markersize=4, alpha=0.6, gid=name)[0]
        means = np.exp(np.bincount(index, np.log(values)) / np.bincount(index))
        ax.plot(stations, means, color=points.get_color(), label=name, gid=f"{name} mean")
    if flagged.any():
        x = np.concatenate([along[flagged]] * len(layers))
        y = np.concatenate([fits[name].to_numpy(dtype=float)[flagged] for name in layers])
        ax.plot(x, y, linestyle="none", marker="x", color="red", markersize=9, label="fit with flags", gid="flagged")
    ax.set_yscale("log")
    ax.set_ylabel(picture.axis_label("fitted modulus", units.get("stress"), "points: fits, lines: their geometric mean"))
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    ax.set_title("layer moduli along the road")
    return picture.finish(figure, path)


# --- The reliability ---------------------------------------------------------

_INPUT_WORDS = {"E": "modulus of layer", "h": "thickness of layer"}


def _input_words(name):
    """'E2' -> 'E2, modulus of layer 2'; 'traffic' -> 'traffic, first-year repetitions'."""
    if name == "traffic":
        return "traffic, first-year repetitions"
    return f"{name}, {_INPUT_WORDS[name[0]]} {name[1:]}"


def reliability(result, path=None, axes=None):
    """A Reliability (lamso5.reliability or lamso5.merge_samples): at the
    left the empirical distribution of the governing life with the design
    period and the percentiles 5, 15, 50, 85 and 95 marked, the share of
    samples that last the design period being the reliability; at the right
    each random input's rank correlation with the governing life (positive:
    a larger value, a longer life). ``axes``: two Axes to draw in."""
    import matplotlib.pyplot as plt

    if axes is None:
        drawn, axes = plt.subplots(1, 2, figsize=(11, 4.8), layout="constrained", width_ratios=(1.6, 1))
    else:
        drawn = axes[0].figure
    life_ax, bar_ax = axes
    lives = np.sort(result.samples["life governing [years]"].to_numpy())
    share = np.arange(1, len(lives) + 1) / len(lives)
    finite = np.isfinite(lives)
    life_ax.step(lives[finite], share[finite], where="post", color="C0", label="samples (empirical distribution)",
                 gid="life distribution")
    period = result.design_period
    estimate, low, high = result.reliability
    life_ax.axvline(period, color="C3", linestyle="--", gid="design period",
                    label=f"design period {period:g} years: reliability {estimate:.3f} ({low:.3f} to {high:.3f})")
    life_ax.axhline(1 - estimate, color="C3", linestyle=":", linewidth=0.9, gid="failed share")
    life_ax.annotate(f"shorter than the design period: {1 - estimate:.3f}", xy=(0, 1 - estimate),
                     xycoords=("axes fraction", "data"), xytext=(4, 3), textcoords="offset points", ha="left",
                     fontsize=8, color="C3")
    percentiles = result.summary["governing"]["life_years"]["percentiles"]
    for name, value in percentiles.items():
        if not np.isfinite(value):
            continue
        life_ax.plot([value], [float(name) / 100], marker="o", color="0.25", linestyle="none", gid=f"percentile {name}")
        life_ax.annotate(f"{name} %: {value:.3g}", xy=(value, float(name) / 100), xytext=(6, -3),
                         textcoords="offset points", fontsize=8, color="0.25", va="top")
    life_ax.set_xscale("log")
    life_ax.set_ylim(0, 1)
    life_ax.set_xlabel(picture.axis_label("governing life", "years", "log scale"))
    life_ax.set_ylabel(picture.axis_label("share of samples with a shorter life"))
    life_ax.grid(True, which="both", alpha=0.3)
    life_ax.legend(loc="upper left", fontsize=8)
    samples = result.summary["samples"]
    life_ax.set_title(f"{result.title + ': ' if result.title else ''}{samples} samples", fontsize=10)

    sensitivities = sorted(result.summary["sensitivities"], key=lambda s: abs(s["rank_correlation"] or 0))
    names = [_input_words(s["input"]) for s in sensitivities]
    values = [s["rank_correlation"] or 0.0 for s in sensitivities]
    bars = bar_ax.barh(names, values, color=["C2" if v >= 0 else "C1" for v in values], gid="sensitivities")
    for bar, value in zip(bars, values):
        bar_ax.annotate(f"{value:+.2f}", xy=(value, bar.get_y() + bar.get_height() / 2),
                        xytext=(3 if value >= 0 else -3, 0), textcoords="offset points",
                        ha="left" if value >= 0 else "right", va="center", fontsize=8)
    bar_ax.axvline(0, color="0.3", linewidth=0.8)
    bar_ax.set_xlim(-1, 1)
    bar_ax.set_xlabel(picture.axis_label("Spearman rank correlation"))
    bar_ax.set_title("sensitivity of the governing life", fontsize=10)
    bar_ax.grid(True, axis="x", alpha=0.3)
    if not sensitivities:
        bar_ax.text(0, 0.5, "nothing varies", ha="center", va="center", transform=bar_ax.get_xaxis_transform())
    return picture.finish(drawn, path)


# --- The damage ----------------------------------------------------------------

def damage(result, path=None, axes=None):
    """A Damage (lamso5.damage): for each criterion, the damage over the
    design period by season, each season's bar stacked by load group, with
    the criterion's total and life; the governing criterion named.
    ``axes``: one Axes per criterion to draw in."""
    import matplotlib.pyplot as plt

    data = result.data
    if "totals" not in data:
        raise ValueError("the design has no traffic: there is no damage to draw (plot.critical draws its strains)")
    criteria = [c["name"] for c in data["criteria"]]
    seasons = [s["name"] for s in data["seasons"]]
    groups = [g["name"] for g in data["load_groups"]]
    if axes is None:
        drawn, axes = plt.subplots(1, len(criteria), figsize=(4.2 * len(criteria) + 1, 4.8), layout="constrained",
                                   squeeze=False)
        axes = axes[0]
    else:
        drawn = axes[0].figure
    period = data["traffic"]["design_period"]
    for ax, name, total in zip(axes, criteria, data["totals"]):
        bottom = np.zeros(len(seasons))
        for g, group in enumerate(groups):
            values = np.array([sum(c["damage"] for c in data["cells"]
                                   if c["criterion"] == name and c["group"] == group and c["season"] == season)
                               for season in seasons])
            ax.bar(seasons, values, bottom=bottom, color=f"C{g}", label=group, gid=f"damage {name} {group}")
            bottom += values
        life = "no damage" if total["life"] is None else f"life {total['life']:.3g} years"
        governing = " (governing)" if name == data["governing"] else ""
        ax.set_title(f"{name}{governing}: total {total['damage']:.3g}, {life}", fontsize=10)
        ax.set_xlabel(picture.axis_label("season"))
        ax.set_ylabel(picture.axis_label("damage n/N", None, f"Miner's sum over {period:g} years"))
        ax.grid(True, axis="y", alpha=0.3)
        ax.legend(fontsize=8, title="load group", title_fontsize=8)
    if data["title"]:
        drawn.suptitle(data["title"], fontsize=11)
    return picture.finish(drawn, path)


# --- The critical strain over the plan area ---------------------------------------

_STRAIN_WORDS = {"horizontal-principal": "larger horizontal principal strain", "exx": "strain EXX",
                 "eyy": "strain EYY", "largest-principal": "largest principal strain PE1", "ezz": "vertical strain EZZ"}


def _worst_cell(data, criterion):
    cells = [c for c in data["cells"] if c["criterion"] == criterion]
    if "totals" in data:
        return max(cells, key=lambda c: c["damage"])
    return max(cells, key=lambda c: abs(c["strain"]))


def critical(result, season=None, group=None, criterion=None, path=None, ax=None, points=61):
    """A Damage (lamso5.damage): the strain a criterion reads over a load
    group's plan area in a season, in microstrain (tension positive), from
    the tables the search uses, with the tyres drawn and the critical point
    the search found marked. By default the governing criterion (else the
    first) in the season and load group of its largest damage (without
    traffic: its largest strain)."""
    import matplotlib.pyplot as plt
    from matplotlib.patches import Circle

    data = result.data
    criterion = criterion if criterion is not None else data.get("governing") or data["criteria"][0]["name"]
    if isinstance(criterion, int):
        criterion = data["criteria"][criterion]["name"]
    worst = _worst_cell(data, criterion)
    season = season if season is not None else worst["season"]
    group = group if group is not None else worst["group"]
    if isinstance(season, int):
        season = data["seasons"][season]["name"]
    if isinstance(group, int):
        group = data["load_groups"][group]["name"]
    cell = next(c for c in data["cells"]
                if c["criterion"] == criterion and c["group"] == group and c["season"] == season)
    tyres = next(g for g in data["load_groups"] if g["name"] == group)["tyres"]
    radius = max(t["radius"] for t in tyres)
    xs = [t["x"] for t in tyres]
    ys = [t["y"] for t in tyres]
    x = np.linspace(min(xs) - 1.5 * radius, max(xs) + 1.5 * radius, points)
    y = np.linspace(min(ys) - 1.5 * radius, max(ys) + 1.5 * radius, points)
    grid = [(a, b) for b in y for a in x]
    values = np.array(result.field(season, group, criterion, grid)).reshape(len(y), len(x)) * 1e6
    aspect = (y[-1] - y[0]) / (x[-1] - x[0])
    # The plan at its true shape, the colour bar and the title beside it.
    size = (7.5, float(np.clip(6 * aspect + 2.2, 4.2, 9.5))) if aspect <= 1 else (float(np.clip(7.5 / aspect + 2.8, 5.5, 9)), 9.0)
    drawn, ax = picture.figure(ax, size=size)
    contours = ax.contourf(x, y, values, levels=20, cmap="RdBu_r" if values.min() < 0 < values.max() else "viridis")
    quantity = next(c["quantity"] for c in data["criteria"] if c["name"] == criterion)
    bar = drawn.colorbar(contours, ax=ax, shrink=0.9)
    bar.set_label(picture.axis_label(_STRAIN_WORDS[quantity], picture.MICROSTRAIN, "tension positive"))
    for t in tyres:
        ax.add_patch(Circle((t["x"], t["y"]), t["radius"], fill=False, edgecolor="k", linewidth=1.2, gid="tyre"))
    ax.plot([cell["x"]], [cell["y"]], marker="x", markersize=11, markeredgewidth=2.5, color="magenta",
            linestyle="none", gid="critical point")
    ax.set_aspect("equal")
    length = data["units"]["length"]
    ax.set_xlabel(picture.axis_label("x", length, "across the road"))
    ax.set_ylabel(picture.axis_label("y", length, "along the road"))
    where = "bottom" if next(c["at"] for c in data["criteria"] if c["name"] == criterion) == "bottom" else "top"
    ax.set_title(f"{data['title'] + ': ' if data['title'] else ''}{criterion}, {group}, {season}\n"
                 f"{where} of layer {cell['layer']}, z = {cell['z']:.4g} {length}; circles: tyres of radius "
                 f"{radius:.4g} {length}\n"
                 f"x: the critical point found, {cell['strain']:.1f} {picture.MICROSTRAIN} at x = {cell['x']:.4g}, "
                 f"y = {cell['y']:.4g} {length}", fontsize=9)
    return picture.finish(drawn, path)


# --- The axle groups' tyres ------------------------------------------------------

def axles(result, group=None, path=None, ax=None):
    """A Damage (lamso5.damage): the tyres of a load group (by name or
    index; default the one with the most tyres) in the plan coordinates
    the design uses, x across the road, y along it, the origin midway
    between the modelled end's tyres and between the axles, with the
    spacings and the quarter the search covers marked."""
    from matplotlib.patches import Circle, Rectangle

    data = result.data
    groups = data["load_groups"]
    if group is None:
        chosen = max(groups, key=lambda g: len(g["tyres"]))
    elif isinstance(group, int):
        chosen = groups[group]
    else:
        chosen = next(g for g in groups if g["name"] == group)
    tyres = chosen["tyres"]
    length = data["units"]["length"]
    radius = max(t["radius"] for t in tyres)
    xs = [t["x"] for t in tyres]
    ys = [t["y"] for t in tyres]
    aspect = (max(ys) - min(ys) + 4 * radius) / (max(xs) - min(xs) + 4 * radius)
    drawn, ax = picture.figure(ax, size=(float(np.clip(6.5 / aspect + 2.5, 6, 9)), 6.5))
    for number, t in enumerate(tyres, 1):
        ax.add_patch(Circle((t["x"], t["y"]), t["radius"], facecolor="0.85", edgecolor="k", gid="tyre"))
        ax.annotate(f"{number}", (t["x"], t["y"]), ha="center", va="center", fontsize=8)
    centre = (min(xs) + max(xs)) / 2

    def dimension(start, end, text, gid):
        ax.annotate("", xy=end, xytext=start, arrowprops={"arrowstyle": "<->", "color": "C2"}, gid=gid)
        ax.annotate(text, ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2), xytext=(4, 4),
                    textcoords="offset points", color="C2", fontsize=8)

    top = max(ys)
    if chosen["wheels"] == "dual":
        pair = sorted(t["x"] for t in tyres if t["y"] == top)[:2]
        dimension((pair[0], top + 1.3 * radius), (pair[1], top + 1.3 * radius),
                  f"dual spacing {pair[1] - pair[0]:.4g} {length}", "dual spacing")
    rows = sorted(set(ys))
    if len(rows) > 1:
        right = max(xs) + 1.3 * radius
        dimension((right, rows[-2]), (right, rows[-1]), f"axle spacing\n{rows[-1] - rows[-2]:.4g} {length}",
                  "axle spacing")
    ax.add_patch(Rectangle((centre, 0), max(xs) + radius - centre, max(ys) + radius, fill=False, linestyle="--",
                           edgecolor="C3", gid="searched quarter"))
    ax.annotate("the quarter\nsearched", (centre, max(ys) / 2), xytext=(4, 0), textcoords="offset points",
                ha="left", va="center", color="C3", fontsize=8)
    ax.axhline(0, color="0.5", linewidth=0.7)
    ax.axvline(0, color="0.5", linewidth=0.7)
    ax.annotate("", xy=(radius * 2.5, 0), xytext=(0, 0), arrowprops={"arrowstyle": "->", "color": "C0"})
    ax.annotate("", xy=(0, radius * 2.5), xytext=(0, 0), arrowprops={"arrowstyle": "->", "color": "C0"})
    ax.annotate("x", (radius * 2.5, 0), xytext=(3, 3), textcoords="offset points", color="C0")
    ax.annotate("y (travel)", (0, radius * 2.5), xytext=(3, 3), textcoords="offset points", color="C0")
    words = [f"{chosen['axles']} axle, {chosen['wheels']} wheels, {chosen['load']:g} {data['units']['force']}",
             f"{len(tyres)} tyres of {chosen['tyre_load']:.4g} {data['units']['force']}, radius {radius:.4g} {length}"]
    ax.set_title(f"{chosen['name']}: " + ";\n".join(words), fontsize=9)
    ax.set_xlim(min(xs) - 2 * radius, max(xs) + 2 * radius)
    ax.set_ylim(min(ys) - 2 * radius, max(ys) + 2 * radius)
    ax.set_aspect("equal")
    ax.set_xlabel(picture.axis_label("x", length, "across the road"))
    ax.set_ylabel(picture.axis_label("y", length, "along the road"))
    ax.grid(True, alpha=0.3)
    return picture.finish(drawn, path)
