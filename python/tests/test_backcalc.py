"""lamso5.backcalc and lamso5.plot.basin_fit: basins the analysis computes
from known moduli fitted back, bounds and flags, the argument checks, and
the drawing."""

import math

import pytest

import lamso5

OFFSETS = [0, 200, 300, 450, 600, 900, 1200, 1500, 1800]
TRUE_MODULI = [4000, 250, 80]


def structure(moduli, **layer_keys):
    layers = [{"thickness": 150, "poisson": 0.35}, {"thickness": 300, "poisson": 0.35}, {"poisson": 0.4}]
    for layer, modulus in zip(layers, moduli):
        layer["modulus"] = modulus
    for index, keys in layer_keys.items():
        layers[int(index[1:]) - 1].update(keys)
    return {"format": "lamso5-problem/1", "title": "FWD", "units": "SI", "layers": layers}


def measured_basin():
    """The surface deflection under a 40 kN drop on the 150 mm plate, by a
    full analysis of the true structure."""
    problem = dict(structure(TRUE_MODULI), loads=[{"x": 0, "y": 0, "force": 40, "radius": 150}],
                   points=[{"x": x, "y": 0} for x in OFFSETS], depths=[0])
    return [float(w) for w in lamso5.analyze(problem)["UZ"][0]]


def test_an_analysed_basin_is_fitted_back_to_its_moduli():
    fit = lamso5.backcalc(structure([9000, 100, 150]), OFFSETS, measured_basin(), radius=150, force=40)
    assert isinstance(fit, lamso5.Fit)
    assert len(fit.moduli) == 3
    for fitted, true in zip(fit.moduli, TRUE_MODULI):
        assert fitted == pytest.approx(true, rel=5e-3)
    assert fit.rms < 0.01
    assert fit.flags == []
    assert fit.iterations >= 1
    assert fit.computed == pytest.approx(measured_basin(), rel=1e-4)
    assert fit.base_depth is None
    assert fit.units["stress"] == "MPa" and fit.units["length"] == "mm"


def test_the_same_drop_by_pressure_and_from_a_problem():
    basin = measured_basin()
    pressure = 40e3 / (math.pi * 150 ** 2)  # MPa
    by_pressure = lamso5.backcalc(structure([2000, 500, 40]), OFFSETS, basin, radius=150, pressure=pressure)
    assert by_pressure.moduli == pytest.approx(TRUE_MODULI, rel=5e-3)
    seeds = dict(structure([2000, 500, 40]), loads=[{"x": 0, "y": 0, "force": 40, "radius": 150}],
                 points=[{"x": 0, "y": 0}], depths=[0])
    from_problem = lamso5.backcalc(lamso5.Problem.from_dict(seeds), OFFSETS, basin, 150, force=40)
    assert from_problem.moduli == pytest.approx(TRUE_MODULI, rel=5e-3)


def test_bounds_hold_and_are_flagged():
    fit = lamso5.backcalc(structure([3000, 120, 80], E2={"modulus_max": 150}, E3={"fixed": True}), OFFSETS,
                          measured_basin(), 150, force=40)
    assert fit.moduli[1] <= 150 * (1 + 1e-9)
    assert fit.moduli[2] == 80
    assert "E2 at maximum" in fit.flags
    assert fit.rms > 0.05


@pytest.mark.parametrize("change, error, words", [
    ({"force": 40, "pressure": 0.5}, ValueError, "give pressure or force (one of the two)"),
    ({"force": None}, ValueError, "give pressure or force (one of the two)"),
    ({"radius": 0}, ValueError, "radius: 0 is not positive"),
    ({"deflections": [0.4, 0.3]}, ValueError, "deflections: 2 values for 9 offsets"),
    ({"deflections": [1e-320] * 9}, ValueError,
     "deflections: 9.999889e-321 is not a deflection a pavement shows (1e-06 mm to 1000 mm)"),
    ({"deflections": [1e300] * 9}, ValueError,
     "deflections: 1e+300 is not a deflection a pavement shows (1e-06 mm to 1000 mm)"),
    ({"offsets": [0], "deflections": [0.4]}, lamso5.ProblemError,
     "1 sensor for 3 fitted parameters; a basin needs at least one sensor per fitted parameter"),
    ({"deflections": [-0.1] * 9}, ValueError, "deflections: -0.1 is not positive"),
    ({"offsets": [0, 200, 300, 450, 200, 900, 1200, 1500, 1800]}, ValueError, "offsets: 200 is given twice"),
    ({"structure": structure([3000, 300, 80], E1={"modulus_min": 4000})}, lamso5.ProblemError,
     "layers[1].modulus_min: 4000 MPa lies outside 0 (excluded) to the seed modulus 3000 MPa"),
    ({"structure": structure([3000, 300, 80], E1={"modulous": 1})}, lamso5.ProblemError,
     "layers[1].modulous: unknown key"),
    ({"structure": "fwd.json"}, TypeError, "a structure is a dict"),
    ({"structure": structure([3000, 300, 80], E1={"poisson": 0.6})}, lamso5.ProblemError,
     "layers[1].poisson: 0.6 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"),
])
def test_faulty_arguments_say_what_is_wrong(change, error, words):
    arguments = {"structure": structure([3000, 300, 80]), "offsets": OFFSETS, "deflections": [0.4] * 9,
                 "radius": 150, "force": 40}
    arguments.update(change)
    with pytest.raises(error) as raised:
        lamso5.backcalc(**arguments)
    assert words in str(raised.value)


def test_basin_fit_draws_the_measured_points_against_the_fitted_basin(tmp_path):
    basin = measured_basin()
    noisy = [w * (1 + 0.01 * (-1) ** i) for i, w in enumerate(basin)]
    fit = lamso5.backcalc(structure([3000, 300, 80]), OFFSETS, noisy, 150, force=40)
    figure = lamso5.plot.basin_fit(fit, path=tmp_path / "fit.png")
    assert (tmp_path / "fit.png").stat().st_size > 0
    ax = figure.axes[0]
    fitted, measured = ax.get_lines()
    assert list(measured.get_xdata()) == OFFSETS
    assert list(measured.get_ydata()) == pytest.approx(noisy)
    assert list(fitted.get_ydata()) == pytest.approx(fit.computed)
    assert ax.yaxis_inverted()
    assert "mm" in ax.get_xlabel() and "mm" in ax.get_ylabel()


def test_deflections_in_micrometres_are_a_plausibility_warning():
    with pytest.warns(lamso5.PlausibilityWarning, match="410 mm is above any pavement's deflection 10 mm; "
                                                        "were micrometres meant"):
        lamso5.backcalc(structure([3000, 300, 80]), OFFSETS, [410, 250, 160, 110, 85, 68, 50, 40, 30], 150, force=40)
