"""Pictures of results with matplotlib: the deflection basin along a line of
points, a quantity against depth with the layers marked, and a filled
contour of a quantity over a vertical plane, and a backcalculation's fit
against its measured basin. Each returns its Figure and,
given a path, also writes it there."""

import io
import os

import numpy as np

from .result import QUANTITIES


def _figure(ax):
    import matplotlib.pyplot as plt

    if ax is not None:
        return ax.figure, ax
    figure, ax = plt.subplots(figsize=(7, 4.5), layout="constrained")
    return figure, ax


def _finish(figure, path):
    if isinstance(path, (str, os.PathLike)):
        _write(figure, path)
    elif path is not None:
        figure.savefig(path, dpi=120)
    return figure


def _write(figure, path):
    # Left to itself, savefig adds ".png" to a name without a known suffix and
    # so writes a file other than the one named. The picture is drawn in
    # memory first, so one that cannot be drawn leaves the file as it was.
    suffix = os.path.splitext(os.fspath(path))[1][1:].lower()
    kind = suffix if suffix in figure.canvas.get_supported_filetypes() else "png"
    picture = io.BytesIO()
    figure.savefig(picture, format=kind, dpi=120)
    with open(path, "wb") as file:
        file.write(picture.getbuffer())


def _label(result, name, words=None):
    unit = result.unit(name)
    text = f"{words} {name}" if words else name
    return f"{text} [{unit}]" if unit else f"{text} (strain)"


def _quantity(quantity):
    if quantity not in QUANTITIES:
        raise KeyError(f"{quantity!r} is not one of {', '.join(QUANTITIES)}")
    return quantity


def _along_line(points):
    """Each point's position along the straight line through them and the
    name of that coordinate: x when they share their y, y when they share
    their x, else the distance from the end point that has the smallest x
    (then y). A ValueError when they do not lie on one straight line."""
    if len(points) < 2:
        raise ValueError("a line needs at least two points")
    if np.all(points[:, 1] == points[0, 1]):
        return points[:, 0].copy(), "x"
    if np.all(points[:, 0] == points[0, 0]):
        return points[:, 1].copy(), "y"
    start = points[np.lexsort((points[:, 1], points[:, 0]))[0]]
    offsets = points - start
    far = offsets[np.argmax(np.hypot(*offsets.T))]
    length = np.hypot(*far)
    across = np.abs(offsets[:, 0] * far[1] - offsets[:, 1] * far[0]) / length
    if np.any(across > 1e-9 * length):
        raise ValueError("the points do not lie on one straight line")
    return offsets @ far / length, "distance along the line of points"


def _along_label(result, name):
    return f"{name} [{result.unit('x')}]"


def basin(result, path=None, ax=None):
    """The surface deflection UZ along the line of points (at the depth 0),
    drawn downwards as the surface deflects."""
    surface = np.flatnonzero(result.depths == 0)
    if surface.size == 0:
        raise ValueError("the results have no depth at the surface (0)")
    along, name = _along_line(result.points)
    order = np.argsort(along, kind="stable")
    figure, ax = _figure(ax)
    ax.plot(along[order], result["UZ"][surface[0]][order], marker="o", label="UZ")
    ax.set_xlabel(_along_label(result, name))
    ax.set_ylabel(_label(result, "UZ", "surface deflection"))
    ax.invert_yaxis()  # downwards, as the surface moves
    ax.grid(True, alpha=0.3)
    ax.set_title(result.title or "deflection basin")
    return _finish(figure, path)


def _depth_axis(result, ax):
    """Depth downwards, the layer boundaries drawn and each layer named."""
    ax.invert_yaxis()
    ax.set_ylabel(f"depth z [{result.unit('z')}]")
    top = 0.0
    layers = len(result.input["layers"])
    bottoms = result.layer_bottoms()
    for number in range(1, layers + 1):
        label_at = top
        if number <= len(bottoms):
            bottom = bottoms[number - 1]
            ax.axhline(bottom, color="0.4", linewidth=0.8, linestyle="--")
            top = bottom
        ax.annotate(f"layer {number}", xy=(1, label_at), xycoords=("axes fraction", "data"), xytext=(-4, -3),
                    textcoords="offset points", ha="right", va="top", fontsize=8, color="0.3")


def profile(result, quantity, point=0, path=None, ax=None):
    """A quantity against depth at one point (its index in result.points),
    depth downwards, the layer boundaries drawn and labelled. At an
    interface evaluated on both sides both values are drawn."""
    _quantity(quantity)
    order = np.lexsort((result.layers_at_depth, result.depths))
    figure, ax = _figure(ax)
    ax.plot(result[quantity][order, point], result.depths[order], marker="o", label=quantity)
    ax.set_xlabel(_label(result, quantity))
    _depth_axis(result, ax)
    x, y = result.points[point]
    ax.set_title(f"{quantity} at x = {x:g}, y = {y:g} {result.unit('x')}")
    ax.grid(True, alpha=0.3)
    return _finish(figure, path)


def _plane_points(result, y):
    """The points of the vertical plane and their distances along it: all
    points when they lie on one line, else those of a grid at the y given
    (default: the first point's)."""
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
    """The data of section: positions along the plane, the depths (each once;
    at an interface the lower layer's side), the values [depth, point] and
    the name of the horizontal coordinate."""
    chosen, along, name = _plane_points(result, y)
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


def section(result, quantity, y=None, path=None, ax=None, levels=15):
    """A filled contour of a quantity over the vertical plane through the
    line of points (for a grid, its points at y), depth downwards, the
    evaluation points marked. The Figure's ``contours`` is the filled
    ContourSet."""
    _quantity(quantity)
    along, depths, values, name = section_plane(result, quantity, y)
    figure, ax = _figure(ax)
    filled = ax.contourf(along, depths, values, levels=levels, cmap="viridis")
    grid_x, grid_z = np.meshgrid(along, depths)
    dense = grid_x.size > 150
    ax.plot(grid_x.ravel(), grid_z.ravel(), linestyle="none", marker=".", color="k",
            markersize=1.5 if dense else 3, alpha=0.5 if dense else 1, label="evaluation points")
    figure.colorbar(filled, ax=ax, label=_label(result, quantity))
    figure.contours = filled
    ax.set_xlabel(_along_label(result, name))
    _depth_axis(result, ax)
    ax.set_title(f"{quantity}: {result.title}" if result.title else quantity)
    return _finish(figure, path)


def basin_fit(fit, path=None, ax=None):
    """A backcalculation Fit: the measured deflections as points against
    the fitted basin as a line, drawn downwards as the surface deflects,
    with the moduli and the RMS error in the title."""
    figure, ax = _figure(ax)
    length = fit.units["length"]
    ax.plot(fit.offsets, fit.computed, marker=".", label=f"fitted, rms {fit.rms:.2f} %")
    ax.plot(fit.offsets, fit.measured, linestyle="none", marker="o", fillstyle="none", label="measured")
    ax.set_xlabel(f"offset from the plate centre [{length}]")
    ax.set_ylabel(f"surface deflection [{length}]")
    ax.invert_yaxis()  # downwards, as the surface moves
    ax.grid(True, alpha=0.3)
    ax.legend()
    moduli = ", ".join(f"E{i + 1} {e:.4g}" for i, e in enumerate(fit.moduli))
    ax.set_title(f"fitted moduli [{fit.units['stress']}]: {moduli}")
    return _finish(figure, path)
