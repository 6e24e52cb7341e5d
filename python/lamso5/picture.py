"""The parts every picture of lamso5.plot shares: the figure and its file,
axis labels that give quantity, unit and sign, strains in microstrain, the
depth axis with its layers, and the load footprints."""

import io
import os

import numpy as np

from .result import _DISPLACEMENTS, _STRESSES, QUANTITIES

MICROSTRAIN = "µε"

# What each quantity is, in words, for the axis labels.
_WORDS = {
    "SXX": "normal stress in x", "SYY": "normal stress in y", "SZZ": "vertical stress",
    "SXY": "shear stress in xy", "SXZ": "shear stress in xz", "SYZ": "shear stress in yz",
    "PS1": "major principal stress", "PS2": "intermediate principal stress", "PS3": "minor principal stress",
    "PSS1": "principal shear stress", "PSS2": "principal shear stress", "PSS3": "principal shear stress",
    "UX": "displacement in x", "UY": "displacement in y", "UZ": "vertical displacement",
    "EXX": "normal strain in x", "EYY": "normal strain in y", "EZZ": "vertical strain",
    "EXY": "shear strain in xy", "EXZ": "shear strain in xz", "EYZ": "shear strain in yz",
    "PE1": "major principal strain", "PE2": "intermediate principal strain", "PE3": "minor principal strain",
    "PSE1": "principal shear strain", "PSE2": "principal shear strain", "PSE3": "principal shear strain",
}

# The short forms of lamso5.CONVENTIONS that the labels carry.
_SIGNS = {
    "stress": "tension positive",
    "strain": "extension positive",
    "shear strain": "engineering shear strain",
    "UX": "positive along +x",
    "UY": "positive along +y",
    "UZ": "positive downward",
}


def quantity(name):
    """The name itself when it is one of the 27 quantities; else a KeyError
    whose one argument names it once and lists the quantities."""
    if name not in QUANTITIES:
        raise KeyError(f"{name} is not a quantity; the quantities are {', '.join(QUANTITIES)}")
    return name


def is_strain(name):
    return name not in _STRESSES and name not in _DISPLACEMENTS


def sign_note(name):
    """How the quantity's sign reads: "tension positive" for a stress,
    "extension positive" for a strain (shear strains are engineering
    strains), the direction for a displacement."""
    quantity(name)
    if name in _SIGNS:
        return _SIGNS[name]
    if name in ("EXY", "EXZ", "EYZ", "PSE1", "PSE2", "PSE3"):
        return _SIGNS["shear strain"]
    return _SIGNS["strain"] if is_strain(name) else _SIGNS["stress"]


def scale(name):
    """The factor from the result's values to the values drawn: strains in
    microstrain, all else as computed."""
    return 1e6 if is_strain(quantity(name)) else 1.0


def unit(name, units):
    """The unit a quantity is drawn in: microstrain for a strain, else the
    stress or length unit of ``units`` ({"length": ..., "stress": ...})."""
    if is_strain(quantity(name)):
        return MICROSTRAIN
    return units["length"] if name in _DISPLACEMENTS else units["stress"]


def axis_label(words, unit_text=None, note=None):
    """"words [unit], note": the one form of every axis and colour bar label."""
    text = f"{words} [{unit_text}]" if unit_text else words
    return f"{text}, {note}" if note else text


def quantity_label(name, units, words=None):
    """A quantity's axis label: words (default: what it is), symbol, unit
    and sign, as "vertical stress SZZ [MPa], tension positive"."""
    return axis_label(f"{words or _WORDS[quantity(name)]} {name}", unit(name, units), sign_note(name))


def figure(ax=None, size=(7.5, 4.8)):
    """A new Figure and its Axes, or the Figure of the Axes given."""
    import matplotlib.pyplot as plt

    if ax is not None:
        return ax.figure, ax
    new, ax = plt.subplots(figsize=size, layout="constrained")
    return new, ax


def finish(drawn, path):
    """The Figure, written first to ``path`` when one is given: a file name
    (its suffix picks the format, PNG when it names none) or a binary
    file object (PNG)."""
    if isinstance(path, (str, os.PathLike)):
        _write(drawn, path)
    elif path is not None:
        drawn.savefig(path, format="png", dpi=150)
    return drawn


def _write(drawn, path):
    # Left to itself, savefig adds ".png" to a name without a known suffix and
    # so writes a file other than the one named. The picture is drawn in
    # memory first, so one that cannot be drawn leaves the file as it was.
    suffix = os.path.splitext(os.fspath(path))[1][1:].lower()
    kind = suffix if suffix in drawn.canvas.get_supported_filetypes() else "png"
    picture = io.BytesIO()
    drawn.savefig(picture, format=kind, dpi=150)
    with open(path, "wb") as file:
        file.write(picture.getbuffer())


def depth_axis(ax, bottoms, length_unit, floor, base=None):
    """Depth downwards on the vertical axis from the surface to ``floor``,
    each layer boundary above it a dashed line (the rigid base a solid one)
    and each layer that shows named outside the frame on the right, level
    with its top (the base beside its line, which is then the picture's
    floor)."""
    ax.set_ylim(floor, 0.0)
    ax.set_ylabel(axis_label("depth z", length_unit, "positive downward"))
    tops = [0.0] + [bottom for bottom in bottoms if bottom <= floor]
    for number, top in enumerate(tops, start=1):
        is_base = base is not None and np.isclose(top, base)
        if number > 1:
            ax.axhline(top, color="0.2" if is_base else "0.45", linewidth=1.5 if is_base else 0.8,
                       linestyle="-" if is_base else "--")
        if top < floor or is_base:
            # Outside the frame, on the right, so that a name never hides a value.
            ax.annotate("rigid base" if is_base else f"layer {number}", xy=(1, top),
                        xycoords=("axes fraction", "data"), xytext=(4, 0 if is_base else -2),
                        textcoords="offset points", ha="left", va="center" if is_base else "top", fontsize=9,
                        color="0.3", annotation_clip=False)


def footprint_extents(loads, y):
    """Where each load's circle crosses the line at ``y`` parallel to x:
    [(start, end, load), ...] for the loads the line passes through."""
    extents = []
    for load in loads:
        half = load["radius"] ** 2 - (y - load["y"]) ** 2
        if half > 0:
            extents.append((load["x"] - np.sqrt(half), load["x"] + np.sqrt(half), load))
    return extents


def load_words(load, units):
    return f"{load['force']:.4g} {units['force']} at {load['pressure']:.4g} {units['stress']}, " \
           f"radius {load['radius']:.4g} {units['length']}"


def draw_footprints(ax, loads, y, units):
    """Each load's footprint on the line at ``y`` as a grey band over the
    full height of the axes, with one legend entry giving the loads (when
    all are alike) or their count."""
    extents = footprint_extents(loads, y)
    alike = all(load_words(e[2], units) == load_words(extents[0][2], units) for e in extents)
    for index, (start, end, load) in enumerate(extents):
        if index == 0:
            label = f"load footprint: {load_words(load, units)}" if alike else f"load footprints ({len(extents)})"
        else:
            label = None
        ax.axvspan(start, end, color="0.85", zorder=0, label=label, gid="load footprint")
    return extents
