"""The pictures: each writes a non-empty image whose drawn data are the
result's, with quantities and units on the axes and depth downwards."""

import os
import subprocess
import sys

import matplotlib
import numpy as np
import pytest

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import lamso5  # noqa: E402
from lamso5 import plot  # noqa: E402
from conftest import DUAL_TIRES  # noqa: E402

PNG = b"\x89PNG\r\n\x1a\n"
DUAL_NO_SURFACE = dict(DUAL_TIRES, depths=[50, 200])


@pytest.fixture
def result(dual_tires):
    # Points out of order along the line: the pictures sort them.
    dual_tires["points"] = [{"x": x, "y": 0} for x in (170, 0, 600, 85, 340)]
    return lamso5.analyze(dual_tires)


def written_image(path):
    data = path.read_bytes()
    assert data.startswith(PNG) and len(data) > 5000
    return data


def test_basin_draws_the_surface_deflection_along_the_line(result, tmp_path):
    figure = plot.basin(result, path=tmp_path / "basin.png")
    written_image(tmp_path / "basin.png")
    ax = figure.axes[0]
    line = ax.lines[0]
    order = np.argsort(result.points[:, 0])
    assert np.array_equal(line.get_xdata(), result.points[order, 0])
    assert np.array_equal(line.get_ydata(), result["UZ"][0, order])
    assert ax.yaxis_inverted() and ax.get_ylabel() == "surface deflection UZ [mm]" and ax.get_xlabel() == "x [mm]"
    plt.close(figure)


def test_profile_draws_a_quantity_against_depth_with_the_layers_marked(result, tmp_path):
    figure = plot.profile(result, "EXX", point=3, path=tmp_path / "profile.png")
    written_image(tmp_path / "profile.png")
    ax = figure.axes[0]
    curve, *boundaries = ax.lines
    assert np.array_equal(curve.get_xdata(), result["EXX"][:, 3])  # the depths were given in order
    assert np.array_equal(curve.get_ydata(), result.depths)
    assert [b.get_ydata()[0] for b in boundaries] == [100, 350]
    assert [t.get_text() for t in ax.texts] == ["layer 1", "layer 2", "layer 3"]
    assert ax.yaxis_inverted() and ax.get_ylabel() == "depth z [mm]" and ax.get_xlabel() == "EXX (strain)"
    plt.close(figure)


def test_section_contours_the_values_over_the_vertical_plane_of_a_grid(dual_tires, tmp_path):
    dual_tires.pop("points")
    dual_tires["grid"] = {"x": [0, 85, 170, 340], "y": [0, 150]}
    result = lamso5.analyze(dual_tires)
    figure = plot.section(result, "SZZ", y=150, path=tmp_path / "section.png")
    written_image(tmp_path / "section.png")
    ax, colorbar = figure.axes
    plane = result.points[:, 1] == 150
    # Each depth once; where both sides of an interface were evaluated, the lower layer's.
    rows = [0, 1, 3, 4, 5, 6]
    expected = result["SZZ"][rows][:, plane]
    filled = figure.contours
    assert (filled.zmin, filled.zmax) == (expected.min(), expected.max())
    markers = ax.lines[0]
    grid_x, grid_z = np.meshgrid(result.points[plane, 0], result.depths[rows])
    assert np.array_equal(markers.get_xdata(), grid_x.ravel()) and np.array_equal(markers.get_ydata(), grid_z.ravel())
    along, depths, values, name = plot.section_plane(result, "SZZ", y=150)
    assert np.array_equal(values, expected) and name == "x" and ax.get_xlabel() == "x [mm]"
    assert colorbar.get_ylabel() == "SZZ [MPa]" and ax.yaxis_inverted()
    plt.close(figure)


def test_a_slanting_line_is_measured_from_its_end(dual_tires):
    dual_tires["points"] = [{"x": 3 * t, "y": 4 * t} for t in (20, 0, 10)]
    figure = plot.basin(lamso5.analyze(dual_tires))
    assert figure.axes[0].lines[0].get_xdata().tolist() == pytest.approx([0, 50, 100])
    assert figure.axes[0].get_xlabel() == "distance along the line of points [mm]"
    plt.close(figure)


def test_a_picture_goes_to_the_very_path_named_and_a_full_disk_is_an_error(result, tmp_path):
    plt.close(plot.basin(result, path=tmp_path / "basin"))
    plt.close(plot.basin(result, path=tmp_path / "basin.svg"))
    written_image(tmp_path / "basin")
    assert (tmp_path / "basin.svg").read_bytes().lstrip().startswith(b"<?xml")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["basin", "basin.svg"]
    with pytest.raises(OSError):
        plot.basin(result, path="/dev/full")
    plt.close("all")


@pytest.mark.parametrize("call", [
    lambda r: plot.profile(r, "SZX"),
    lambda r: plot.section(r, "SZZ", y=99),
    lambda r: plot.basin(lamso5.analyze(dict(DUAL_NO_SURFACE))),
])
def test_pictures_that_cannot_be_drawn_say_why(result, call):
    with pytest.raises((KeyError, ValueError)):
        call(result)


def test_the_command_line_writes_the_pictures(examples, tmp_path):
    run = subprocess.run([sys.executable, "-m", "lamso5", "plot", str(examples / "dualtire-si.json"),
                          "--basin", str(tmp_path / "basin.png"), "--profile", "EXX", "--section", "SZZ",
                          "--output-dir", str(tmp_path)], capture_output=True, text=True, env=os.environ)
    assert run.returncode == 0, run.stderr
    for name in ("basin.png", "profile-EXX.png", "section-SZZ.png"):
        written_image(tmp_path / name)
    bad = subprocess.run([sys.executable, "-m", "lamso5", "plot", str(examples / "dualtire-si.json"),
                          "--profile", "SZX"], capture_output=True, text=True, env=os.environ, cwd=tmp_path)
    assert bad.returncode == 1 and "SZX" in bad.stderr
