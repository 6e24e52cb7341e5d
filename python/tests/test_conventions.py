"""The conventions the results carry hold for the values of both engines:
signs of stresses and displacements against Boussinesq's point load and the
surface pressure, engineering shear strains by Hooke's law, principal values
in order."""

import json
import math
import subprocess

import numpy as np
import pytest

import lamso5
from conftest import program

FORCE, RADIUS, MODULUS, POISSON = 10.0, 50.0, 100.0, 0.35  # kN, mm, MPa

# A half-space under one small load: far from it, Boussinesq's point load.
HALF_SPACE = {
    "format": "lamso5-problem/1", "title": "Half-space", "units": "SI",
    "layers": [{"modulus": MODULUS, "poisson": POISSON}],
    "loads": [{"x": 0, "y": 0, "force": FORCE, "radius": RADIUS}],
    "points": [{"x": 0, "y": 0}, {"x": 1000, "y": 0}, {"x": 0, "y": 1000}, {"x": -600, "y": 800}],
    "depths": [0, 500],
}


def boussinesq(r, z):
    """The point load's radial (outward) and vertical (downward) displacement, mm."""
    force = FORCE * 1e3  # N; moduli in N/mm^2
    distance = math.hypot(r, z)
    common = force * (1 + POISSON) / (2 * math.pi * MODULUS * distance)
    radial = common * (r * z / distance ** 2 - (1 - 2 * POISSON) * r / (distance + z))
    vertical = common * (2 * (1 - POISSON) + z ** 2 / distance ** 2)
    return radial, vertical


@pytest.fixture(scope="module", params=["classic", "converged"])
def half_space(request):
    return lamso5.analyze(HALF_SPACE, engine=request.param)


def test_the_conventions_are_one_entry_shared_by_every_result(half_space):
    assert set(lamso5.CONVENTIONS) == {"stress", "strain", "z", "displacement", "principal"}
    assert half_space.conventions is lamso5.CONVENTIONS
    assert half_space.to_pandas().attrs["conventions"] == dict(lamso5.CONVENTIONS)
    with pytest.raises(TypeError):
        lamso5.CONVENTIONS["stress"] = "positive in compression"


def test_the_json_output_carries_the_same_conventions(examples):
    run = subprocess.run([program(), "analyze", str(examples / "fivelayr.dat"), str(examples / "dualtire-si.json"),
                          "--format", "json"], capture_output=True)
    assert run.returncode == 0, run.stderr
    records = json.loads(run.stdout)
    assert len(records) >= 2 and all(record["conventions"] == dict(lamso5.CONVENTIONS) for record in records)


def test_compression_is_negative_and_the_surface_moves_down_under_the_load(half_space):
    pressure = FORCE * 1e3 / (math.pi * RADIUS ** 2)
    assert half_space["SZZ"][0, 0] == pytest.approx(-pressure, rel=1e-5)
    assert half_space["UZ"][0, 0] > 0


@pytest.mark.parametrize("point", [1, 2, 3])
def test_displacements_point_along_x_y_and_down_as_boussinesq_says(half_space, point):
    x, y = half_space.points[point]
    radial, vertical = boussinesq(math.hypot(x, y), 500)
    assert radial > 0  # outward at this depth, so UX and UY take the signs of x and y
    r = math.hypot(x, y)
    values = [half_space[name][1, point] for name in ("UX", "UY", "UZ")]
    assert values == pytest.approx([radial * x / r, radial * y / r, vertical], rel=1e-2, abs=1e-9)


def test_shear_strains_are_engineering_strains(half_space):
    shear_modulus = MODULUS / (2 * (1 + POISSON))
    for strain, stress in (("EXY", "SXY"), ("EXZ", "SXZ"), ("EYZ", "SYZ"), ("PSE1", "PSS1"), ("PSE3", "PSS3")):
        assert np.allclose(half_space[strain], half_space[stress] / shear_modulus, rtol=1e-5, atol=1e-12)
    assert half_space.unit("EXZ") == "" and half_space.unit("SXZ") == "MPa" and half_space.unit("UZ") == "mm"


def test_principal_values_come_largest_first(half_space):
    ps1, ps2, ps3 = (half_space[name] for name in ("PS1", "PS2", "PS3"))
    pe1, pe2, pe3 = (half_space[name] for name in ("PE1", "PE2", "PE3"))
    slack = 1e-6 * np.abs(ps1).max()
    assert np.all(ps1 >= ps2 - slack) and np.all(ps2 >= ps3 - slack)
    assert np.all(pe1 >= pe2 - 1e-12) and np.all(pe2 >= pe3 - 1e-12)
    for shear, (a, b) in (("PSS1", (ps1, ps3)), ("PSS2", (ps1, ps2)), ("PSS3", (ps2, ps3))):
        assert np.allclose(half_space[shear], (a - b) / 2, rtol=1e-5, atol=slack)
