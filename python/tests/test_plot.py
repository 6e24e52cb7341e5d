"""The pictures: each writes a non-empty image whose drawn data are the
engine's, read back from the figure; a problem is evaluated densely (both
sides of every interface), load footprints are where the loads are, and
every axis names quantity, unit and sign."""

import math
import os
import pathlib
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
# The dual tires' radius by hand: force = pressure x pi x radius^2 (N, MPa = N/mm^2, mm).
DUAL_RADIUS = math.sqrt(20e3 / (0.7 * math.pi))


@pytest.fixture
def result(dual_tires):
    # Points out of order along the line: the pictures sort them.
    dual_tires["points"] = [{"x": x, "y": 0} for x in (170, 0, 600, 85, 340)]
    return lamso5.analyze(dual_tires)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def written_image(path):
    data = path.read_bytes()
    assert data.startswith(PNG) and len(data) > 5000
    return data


def engine_values(problem, quantity, points, depths):
    """The converged engine's values [depth, point], asked for directly."""
    asked = dict(problem, points=[{"x": x, "y": y} for x, y in points], depths=depths)
    asked.pop("grid", None)
    return lamso5.analyze(asked, engine="converged")[quantity]


def footprints(ax):
    """[[start, end], ...] along the horizontal axis of each load footprint drawn."""
    spans = []
    for patch in ax.patches:
        if patch.get_gid() == "load footprint":
            x = patch.get_patch_transform().transform(patch.get_path().vertices)[:, 0]
            spans.append((x.min(), x.max()))
    return np.array(sorted(spans)).reshape(-1, 2)


def same_spans(drawn, expected):
    return drawn.shape == expected.shape and np.allclose(drawn, expected, rtol=1e-6)


def at_loads(half_width, centres=(0, 340)):
    return np.array([(c - half_width, c + half_width) for c in centres]).reshape(-1, 2)


# --- Given a Result: its own points and depths --------------------------------

def test_basin_of_a_result_draws_its_surface_deflection_downwards_from_zero(result, tmp_path):
    figure = plot.basin(result, path=tmp_path / "basin.png")
    written_image(tmp_path / "basin.png")
    ax = figure.axes[0]
    line = next(line for line in ax.lines if line.get_label() == "surface deflection")
    order = np.argsort(result.points[:, 0])
    assert np.array_equal(line.get_xdata(), result.points[order, 0])
    assert np.array_equal(line.get_ydata(), result["UZ"][0, order])
    bottom, top = ax.get_ylim()
    assert top == 0 and bottom > result["UZ"][0].max()  # zero on the axis, deflection downwards
    assert ax.get_ylabel() == "surface deflection UZ [mm], positive downward" and ax.get_xlabel() == "x [mm]"
    assert same_spans(footprints(ax), at_loads(DUAL_RADIUS))


def test_profile_of_a_result_draws_each_layer_apart_in_microstrain(result, tmp_path):
    figure = plot.profile(result, "EXX", point=3, path=tmp_path / "profile.png")
    written_image(tmp_path / "profile.png")
    ax = figure.axes[0]
    curves = {line.get_gid(): line for line in ax.lines if line.get_gid()}
    assert sorted(curves) == ["layer 1", "layer 2", "layer 3"]
    for layer, line in curves.items():
        rows = np.flatnonzero(result.layers_at_depth == int(layer.split()[1]))
        assert np.array_equal(line.get_ydata(), result.depths[rows])
        assert np.allclose(line.get_xdata(), result["EXX"][rows, 3] * 1e6, rtol=1e-15)
    # The interface at 100 mm was asked for on both sides: the layers' lines meet it from above and below.
    assert curves["layer 1"].get_ydata()[-1] == curves["layer 2"].get_ydata()[0] == 100
    boundaries = [line.get_ydata()[0] for line in ax.lines if not line.get_gid() and line.get_linestyle() == "--"]
    assert boundaries == [100, 350]
    assert [t.get_text() for t in ax.texts] == ["layer 1", "layer 2", "layer 3"]
    assert ax.yaxis_inverted() and ax.get_ylabel() == "depth z [mm], positive downward"
    assert ax.get_xlabel() == "normal strain in x EXX [µε], extension positive"


def test_section_of_a_result_contours_the_values_over_the_vertical_plane_of_a_grid(dual_tires, tmp_path):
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
    (filled,) = figure.contours
    assert (filled.zmin, filled.zmax) == (expected.min(), expected.max())
    markers = next(line for line in ax.lines if line.get_label() == "evaluation points")
    grid_x, grid_z = np.meshgrid(result.points[plane, 0], result.depths[rows])
    assert np.array_equal(markers.get_xdata(), grid_x.ravel()) and np.array_equal(markers.get_ydata(), grid_z.ravel())
    along, depths, values, name = plot.section_plane(result, "SZZ", y=150)
    assert np.array_equal(values, expected) and name == "x" and ax.get_xlabel() == "x [mm]"
    assert colorbar.get_ylabel() == "vertical stress SZZ [MPa], tension positive" and ax.yaxis_inverted()
    assert footprints(ax).size == 0  # the plane at y = 150 passes beside both loads (radius 95 mm)


def test_a_slanting_line_is_measured_from_its_end(dual_tires):
    dual_tires["points"] = [{"x": 3 * t, "y": 4 * t} for t in (20, 0, 10)]
    ax = plot.basin(lamso5.analyze(dual_tires)).axes[0]
    assert ax.lines[0].get_xdata().tolist() == pytest.approx([0, 50, 100])
    assert ax.get_xlabel() == "distance along the line of points [mm]"
    # The first load's centre lies on the line (at 0); the second, 340 mm along x, lies 272 mm beside it.
    assert same_spans(footprints(ax), at_loads(DUAL_RADIUS, [0]))


def test_a_picture_goes_to_the_very_path_named_and_a_full_disk_is_an_error(result, tmp_path):
    plot.basin(result, path=tmp_path / "basin")
    plot.basin(result, path=tmp_path / "basin.svg")
    written_image(tmp_path / "basin")
    assert (tmp_path / "basin.svg").read_bytes().lstrip().startswith(b"<?xml")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["basin", "basin.svg"]
    with pytest.raises(OSError):
        plot.basin(result, path="/dev/full")


@pytest.mark.parametrize("call, message", [
    (lambda r: plot.profile(r, "SZX"), "SZX is not a quantity"),
    (lambda r: plot.section(r, "SZZ", y=99), "fewer than two points lie at y = 99"),
    (lambda r: plot.basin(lamso5.analyze(dict(DUAL_NO_SURFACE))), "no depth at the surface"),
    (lambda r: plot.basin(DUAL_TIRES, points=20), "give 50 or more"),
    (lambda r: plot.basin(DUAL_TIRES, distance=-5), "not a positive distance"),
    (lambda r: plot.profile(DUAL_TIRES, "SZZ", point=5), "0 to 4"),
    (lambda r: plot.profile(dict(DUAL_TIRES, layers=[]), "SZZ"), "layers"),
    (lambda r: plot.section([1, 2], "SZZ"), "a Result, a Problem or a dict"),
    (lambda r: plot.section(r, "SZZ", levels=-5), "levels: -5 is not a number of contour levels"),
    (lambda r: plot.section(r, "SZZ", levels=2.5), "levels: 2.5 is not a number of contour levels"),
])
def test_pictures_that_cannot_be_drawn_say_why(result, call, message):
    with pytest.raises((KeyError, ValueError, TypeError)) as raised:
        call(result)
    assert message in str(raised.value.args[0])


# --- Given a problem: evaluated densely ---------------------------------------

@pytest.mark.parametrize("options, start, end, half_width", [
    ({}, 0, 340 + 1500, DUAL_RADIUS),  # twelve radii, 1145 mm, rounded up
    ({"distance": 500, "y": 50}, 0, 840, math.sqrt(DUAL_RADIUS ** 2 - 50 ** 2)),
])
def test_basin_of_a_problem_evaluates_a_dense_line_from_the_loads(options, start, end, half_width):
    ax = plot.basin(lamso5.Problem.from_dict(DUAL_TIRES), **options).axes[0]
    line = next(line for line in ax.lines if line.get_label() == "surface deflection")
    x, deflection = line.get_xdata(), line.get_ydata()
    assert len(x) >= 50 and x[0] == start and x[-1] == end and np.all(np.diff(x) > 0)
    assert {0, 340} <= set(x)  # the load centres are on the line
    y = options.get("y", 0)
    chosen = [0, len(x) // 2, len(x) - 1]
    assert np.allclose(deflection[chosen], engine_values(DUAL_TIRES, "UZ", [(x[i], y) for i in chosen], [0])[0],
                       rtol=1e-12)
    beyond = deflection[x > 340 + DUAL_RADIUS]
    assert np.all(np.diff(beyond) < 0) and beyond[-1] > 0  # the basin flattens out beyond the outer wheel
    bottom, top = ax.get_ylim()
    assert top == 0 and bottom > deflection.max()
    assert same_spans(footprints(ax), at_loads(half_width))


# Across a bonded interface the vertical stress (equilibrium) and the
# horizontal strains (the displacements are continuous) are continuous; the
# horizontal stress and the vertical strain jump where the modulus does.
@pytest.mark.parametrize("quantity, continuous", [("SZZ", True), ("EXX", True), ("SXX", False), ("EZZ", False)])
def test_profile_of_a_problem_shows_both_sides_of_each_interface(quantity, continuous):
    ax = plot.profile(DUAL_TIRES, quantity, point=(85, 0)).axes[0]
    curves = {line.get_gid(): line for line in ax.lines if line.get_gid()}
    assert sorted(curves) == ["layer 1", "layer 2", "layer 3"]
    spans = {layer: (line.get_ydata()[0], line.get_ydata()[-1], len(line.get_ydata())) for layer, line in curves.items()}
    assert spans == {"layer 1": (0, 100, 40), "layer 2": (100, 350, 40), "layer 3": (350, 600, 40)}
    scale = 1e6 if quantity.startswith("E") else 1
    sides = engine_values(DUAL_TIRES, quantity, [(85, 0)],
                          [{"layer": 1, "at": "bottom"}, {"layer": 2, "at": "top"},
                           {"layer": 2, "at": "bottom"}, {"layer": 3, "at": "top"}])[:, 0] * scale
    drawn = [curves["layer 1"].get_xdata()[-1], curves["layer 2"].get_xdata()[0],
             curves["layer 2"].get_xdata()[-1], curves["layer 3"].get_xdata()[0]]
    assert drawn == pytest.approx(sides, rel=1e-12)
    for above, below in ((drawn[0], drawn[1]), (drawn[2], drawn[3])):
        if continuous:
            assert above == pytest.approx(below, rel=1e-6)
        else:
            assert abs(above - below) > 0.05 * max(abs(above), abs(below))


def test_profile_reaches_a_rigid_base_and_names_it(examples):
    problem = lamso5.load(examples / "rigidff.json")[0]
    ax = plot.profile(problem, "SZZ").axes[0]
    base = sum(layer["thickness"] for layer in problem.to_dict()["layers"])
    deepest = max(line.get_ydata()[-1] for line in ax.lines if line.get_gid())
    assert deepest == pytest.approx(base) and ax.get_ylim() == pytest.approx((base, 0))
    assert ax.texts[-1].get_text() == "rigid base"
    assert ax.get_xlabel() == "vertical stress SZZ [psi], tension positive"


def test_section_of_a_problem_contours_each_layer_on_a_regular_grid(tmp_path):
    figure = plot.section(DUAL_TIRES, "SZZ", path=tmp_path / "section.png")
    written_image(tmp_path / "section.png")
    ax, colorbar = figure.axes
    layers = [(0, 100), (100, 350), (350, 600)]
    assert len(figure.contours) == len(layers)
    for filled, (top, bottom) in zip(figure.contours, layers):
        vertices = np.concatenate([path.vertices for c in filled.collections for path in c.get_paths()])
        assert vertices[:, 1].min() == pytest.approx(top) and vertices[:, 1].max() == pytest.approx(bottom)
        assert vertices[:, 0].min() == pytest.approx(-600) and vertices[:, 0].max() == pytest.approx(940)
    # On the surface under a load the vertical stress is minus the contact pressure.
    assert min(filled.zmin for filled in figure.contours) == pytest.approx(-0.7, rel=1e-4)
    # Compression blue, tension red, equal shades for equal magnitudes.
    norm, cmap = figure.contours[0].norm, figure.contours[0].cmap
    assert norm.vmin == -norm.vmax and cmap(norm(-0.5))[2] > cmap(norm(-0.5))[0]
    assert same_spans(footprints(ax), at_loads(DUAL_RADIUS))
    assert colorbar.get_ylabel() == "vertical stress SZZ [MPa], tension positive"
    assert ax.get_ylabel() == "depth z [mm], positive downward" and ax.get_xlabel() == "x [mm]"


def test_section_of_a_problem_keeps_the_jump_at_an_interface_sharp():
    figure = plot.section(DUAL_TIRES, "EZZ", columns=41, rows=30)
    sides = engine_values(DUAL_TIRES, "EZZ", [(-600, 0), (940, 0)], [{"layer": 1, "at": "bottom"}])
    first_layer = figure.contours[0]
    assert first_layer.zmin <= 1e6 * sides.min() and first_layer.zmax >= 1e6 * sides.max()
    assert figure.axes[1].get_ylabel() == "vertical strain EZZ [µε], extension positive"


@pytest.mark.parametrize("quantity, label", [
    ("SXY", "shear stress in xy SXY [MPa], tension positive"),
    ("EXZ", "shear strain in xz EXZ [µε], engineering shear strain"),
    ("PE1", "major principal strain PE1 [µε], extension positive"),
    ("UX", "displacement in x UX [mm], positive along +x"),
    ("UZ", "vertical displacement UZ [mm], positive downward"),
])
def test_every_quantity_is_labelled_with_its_unit_and_sign(result, quantity, label):
    assert plot.profile(result, quantity).axes[0].get_xlabel() == label


# --- The command line -------------------------------------------------------

def command(*arguments, cwd=None):
    return subprocess.run([sys.executable, "-m", "lamso5", "plot", *map(str, arguments)], capture_output=True,
                          env=os.environ, cwd=cwd)


@pytest.mark.parametrize("file, arguments", [
    ("dualtire-si.json", ["--kind", "basin"]),
    ("dualtire-si.json", ["--kind", "profile", "--quantity", "EZZ", "--point", "2"]),
    ("dualtire-si.json", ["--kind", "section", "--quantity", "SXX", "--distance", "300", "--depth", "400"]),
    ("fivelayr.dat", ["--kind", "section", "--quantity", "PS3", "--y", "50"]),
])
def test_the_command_line_writes_one_picture(examples, tmp_path, file, arguments):
    run = command(examples / file, *arguments, "--output", tmp_path / "picture.png")
    assert run.returncode == 0, run.stderr
    assert run.stdout.decode().strip() == str(tmp_path / "picture.png")
    written_image(tmp_path / "picture.png")


def test_the_command_line_writes_standard_output(examples):
    run = command(examples / "dualtire-si.json", "--kind", "basin", "--output", "-")
    assert run.returncode == 0 and run.stdout.startswith(PNG), run.stderr


@pytest.mark.parametrize("arguments, status, message", [
    (["--kind", "profile", "--quantity", "SZX"], 2, "--quantity: SZX is not a quantity; the quantities are SXX, "),
    (["--kind", "section"], 2, "--kind section needs --quantity Q"),
    (["--kind", "basin", "--quantity", "SZZ"], 2, "--quantity SZZ: a basin draws the surface deflection UZ"),
    (["--kind", "basin", "--depth", "5"], 2, "--depth: a basin lies at the surface"),
    (["--kind", "plan"], 2, "--kind: plan is not a kind of picture; the kinds are basin, profile, section"),
    (["--basin", "b.png"], 2, "--basin is no longer an option; write --kind basin --output FILE"),
    (["--kind", "profile", "--quantity", "SZZ", "--point", "3"], 2, "--point 3: the problem has 2 point(s)"),
    (["--kind", "basin", "--number", "2"], 2, "--number 2: the file holds 1 problem(s)"),
    (["--kind", "section", "--quantity", "SZZ", "--depth", "-1"], 1, "depth: -1 is not a depth below the surface"),
    (["--kind", "basin", "--output", "missing/out.png"], 2, "cannot write missing/out.png: No such file or directory"),
])
def test_the_command_line_refuses_what_it_cannot_draw(examples, tmp_path, arguments, status, message):
    if "--basin" not in arguments and "--output" not in arguments:
        arguments = arguments + ["--output", "out.png"]
    run = command(examples / "dualtire-si.json", *arguments, cwd=tmp_path)
    error = run.stderr.decode()
    assert run.returncode == status and f"lamso5 plot: {message}" in error, error
    assert list(tmp_path.iterdir()) == []  # nothing written


def test_a_file_that_cannot_be_read_is_named(tmp_path):
    run = command(tmp_path / "nope.json", "--kind", "basin", "--output", tmp_path / "out.png")
    assert run.returncode == 2 and run.stderr.decode() == f"lamso5 plot: cannot open {tmp_path / 'nope.json'}: " \
                                                           "No such file or directory\n"
    assert list(tmp_path.iterdir()) == []


def test_an_unknown_quantity_is_named_once_without_quotes(examples, tmp_path):
    error = command(examples / "dualtire-si.json", "--kind", "section", "--quantity", "SZX", "--output",
                    tmp_path / "out.png").stderr.decode()
    assert error.count("SZX") == 1 and "'" not in error.splitlines()[-1] and '"' not in error


def readme_plot_commands():
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text(encoding="utf-8")
    return [line.split("-m lamso5 plot ")[1].split() for line in readme.splitlines()
            if line.startswith("    PYTHONPATH=build/python /usr/bin/python3 -m lamso5 plot ")], readme


def test_the_readmes_plot_commands_draw_the_pictures_it_shows(tmp_path):
    commands, readme = readme_plot_commands()
    assert {"basin", "profile", "section"} == {arguments[arguments.index("--kind") + 1] for arguments in commands}
    root = pathlib.Path(__file__).parents[2]
    for arguments in commands:
        shown = arguments[arguments.index("--output") + 1]
        assert f"]({shown})" in readme and (root / shown).read_bytes().startswith(PNG)
        arguments[arguments.index("--output") + 1] = tmp_path / pathlib.Path(shown).name
        run = command(*arguments, cwd=root)
        assert run.returncode == 0, run.stderr
        written_image(tmp_path / pathlib.Path(shown).name)


@pytest.mark.parametrize("quantity, entry, words", [
    ("SXX", "stress", "tension"), ("PSS1", "stress", "tension"), ("EZZ", "strain", "extension"),
    ("EXY", "strain", "engineering"), ("PSE2", "strain", "engineering"), ("UZ", "displacement", "UZ positive downward"),
    ("UX", "displacement", "positive along +x"),
])
def test_the_labels_sign_words_are_those_of_the_conventions(quantity, entry, words):
    from lamso5 import picture

    assert words.split()[-1] in picture.sign_note(quantity) and words in lamso5.CONVENTIONS[entry]
