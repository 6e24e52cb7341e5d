"""The design analysis from Python: the SI example's table and totals,
faults with their key path, the strain field against the engine itself,
and the two pictures read back from their figures."""

import json
import math
import subprocess

import matplotlib
import numpy as np
import pytest

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402

import lamso5  # noqa: E402
from lamso5 import plot  # noqa: E402
from conftest import program  # noqa: E402


@pytest.fixture(scope="module")
def si_design(examples):
    return json.loads((examples / "design" / "si.json").read_text())


@pytest.fixture(scope="module")
def si(examples):
    return lamso5.damage(examples / "design" / "si.json", jobs=2)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def test_table_and_totals_agree_and_the_governing_criterion_lasts_least(si):
    table, totals = si.table, si.totals
    assert len(table) == 4 * 2 * 2
    assert list(table.columns[:4]) == ["season", "group", "criterion", "strain [microstrain]"]
    for _, row in totals.iterrows():
        cells = table[table["criterion"] == row["criterion"]]
        assert math.isclose(cells["damage"].sum(), row["damage"], rel_tol=1e-12)
    governing = totals.loc[totals["life [years]"].idxmin(), "criterion"]
    assert si.governing == governing
    assert math.isclose(si.life, totals["life [years]"].min(), rel_tol=1e-12)
    assert math.isclose(si.remaining_life, si.life - 4, rel_tol=1e-12)
    fatigue = table[table["criterion"] == "fatigue"]
    assert (fatigue["strain [microstrain]"] > 0).all()
    assert (table[table["criterion"] == "rutting"]["strain [microstrain]"] < 0).all()
    assert 80 < si.thickness < 400


def test_a_dict_gives_the_file_s_result_and_faults_name_their_path(si, si_design):
    again = lamso5.damage(si_design, jobs=1)
    assert again.data["cells"] == si.data["cells"]
    bad = json.loads(json.dumps(si_design))
    bad["criteria"][0]["layer"] = 9
    with pytest.raises(lamso5.ProblemError) as raised:
        lamso5.damage(bad)
    assert raised.value.path == "criteria[1].layer"
    assert "the structure has 3 layers" in str(raised.value)


def test_the_field_is_the_engine_s_strain_at_the_same_points(si, si_design):
    """The larger horizontal principal strain at the bottom of the asphalt
    under the tandem in spring, from the engine asked directly."""
    group = si.data["load_groups"][1]
    spring = si_design["seasons"][1]["moduli"]
    layers = [dict(layer, modulus=modulus) for layer, modulus in zip(si_design["layers"], spring)]
    points = [(0, 0), (136, 651), (170, 650), (250, 300), (-60, -700)]
    problem = {"format": "lamso5-problem/1", "units": "SI", "layers": layers,
               "loads": [{"x": t["x"], "y": t["y"], "pressure": t["pressure"], "radius": t["radius"]}
                         for t in group["tyres"]],
               "points": [{"x": x, "y": y} for x, y in points], "depths": [{"layer": 1, "at": "bottom"}]}
    result = lamso5.analyze(problem, engine="converged")
    exx, eyy, exy = (result[q][0] for q in ("EXX", "EYY", "EXY"))
    expected = (exx + eyy) / 2 + np.hypot((exx - eyy) / 2, exy / 2)
    field = np.array(si.field("spring", "tandem 150 kN", "fatigue", points))
    np.testing.assert_allclose(field, expected, rtol=1e-4, atol=1e-4 * np.abs(expected).max())


def test_damage_picture_stacks_each_season_s_load_groups_to_its_total(si):
    drawn = plot.damage(si)
    for ax, total in zip(drawn.axes, si.data["totals"]):
        heights = {}
        for patch in ax.patches:
            heights[patch.get_x()] = heights.get(patch.get_x(), 0) + patch.get_height()
        assert math.isclose(sum(heights.values()), total["damage"], rel_tol=1e-9)
        assert "Miner's sum over 20 years" in ax.get_ylabel()
    assert "(governing)" in drawn.axes[1].get_title()


def test_critical_picture_marks_the_search_s_point_over_the_tyres(si, tmp_path):
    drawn = plot.critical(si, criterion="fatigue", group="tandem 150 kN", season="spring", path=tmp_path / "c.png")
    ax = drawn.axes[0]
    cell = next(c for c in si.data["cells"]
                if (c["criterion"], c["group"], c["season"]) == ("fatigue", "tandem 150 kN", "spring"))
    mark = next(line for line in ax.lines if line.get_gid() == "critical point")
    assert (mark.get_xdata()[0], mark.get_ydata()[0]) == (cell["x"], cell["y"])
    tyres = [p for p in ax.patches if p.get_gid() == "tyre"]
    assert len(tyres) == 4
    # The colour bar reaches the search's value: it is the largest of the field drawn.
    low, high = drawn.axes[1].get_ylim()
    assert high >= cell["strain"] * (1 - 5e-3) and high <= cell["strain"] * (1 + 5e-2)
    assert f"{cell['strain']:.1f} µε" in ax.get_title()
    assert "microstrain" not in ax.get_xlabel() and "across the road" in ax.get_xlabel()
    assert (tmp_path / "c.png").stat().st_size > 0


def test_axles_picture_puts_the_tyres_where_the_group_does(si):
    drawn = plot.axles(si, "tandem 150 kN")
    ax = drawn.axes[0]
    centres = sorted((p.center[0], p.center[1]) for p in ax.patches if p.get_gid() == "tyre")
    # 150 kN on two axles of dual wheels 340 mm apart, 1300 mm between the axles.
    assert centres == [(-170, -650), (-170, 650), (170, -650), (170, 650)]
    radius = next(p for p in ax.patches if p.get_gid() == "tyre").radius
    assert math.isclose(radius, math.sqrt(18750 / (math.pi * 0.7)), rel_tol=1e-12)
    texts = " ".join(t.get_text() for t in ax.texts)
    assert "dual spacing 340 mm" in texts and "axle spacing\n1300 mm" in texts


def test_the_readme_shows_what_the_command_gives_for_the_si_example(examples):
    readme = (examples.parent / "README.md").read_text(encoding="utf-8")
    start = readme.index("    lamso5 design analysis: Three layers, four seasons (SI)\n")
    end = readme.index("one per season)\n", start) + len("one per season)\n")
    shown = "".join(line[4:] + "\n" for line in readme[start:end].splitlines())
    run = subprocess.run([program(), "damage", str(examples / "design" / "si.json")], capture_output=True, check=True)
    assert run.stdout.decode().replace("\r\n", "\n") == shown
