"""Analyses from Python: the command line's values bit for bit, labelled
arrays, closed-form checks, errors, and many problems on several threads."""

import gc
import json
import math
import os
import signal
import threading
import time

import numpy as np
import pandas as pd
import pytest

import lamso5
from conftest import EXAMPLES, command_line_csv

from lamso5.result import CSV_COLUMNS


def same_number(text, value, single):
    """Whether the command line's text is exactly the value: a 32-bit value
    reads back to that float, a double to that double."""
    if text in ("nan", "inf", "-inf"):
        return str(value) == text
    if single:
        return np.float32(float(text)) == np.float32(value)
    return float(text) == value


def assert_rows_are_the_command_lines(results, rows):
    frame = lamso5.table(results)
    assert rows and list(frame.columns) == list(rows[0])
    assert len(frame) == len(rows)
    precisions = [result.precision for result in results for _ in range(len(result.depths) * len(result.points))]
    for (_, ours), theirs, precision in zip(frame.iterrows(), rows, precisions):
        assert ours["file"] == theirs["file"] and ours["title"] == theirs["title"]
        assert ours["dataset"] == int(theirs["dataset"]) and ours["layer"] == int(theirs["layer"])
        for columns, single in ((("z", "x", "y"), precision["input"] == "single"),
                                (lamso5.QUANTITIES, precision["values"] == "single")):
            for column in columns:
                assert same_number(theirs[column], ours[column], single), (column, theirs[column], ours[column])


def analyses_and_refusals(problems, engine):
    results, refusals = [], []
    for problem in problems:
        try:
            results.append(lamso5.analyze(problem, engine=engine))
        except lamso5.AnalysisError as error:
            refusals.append((problem, str(error)))
    return results, refusals


EXAMPLE_FILES = sorted(path.name for path in EXAMPLES.glob("*") if path.suffix in (".dat", ".json"))


@pytest.mark.parametrize("engine", [None, "classic", "converged"])
@pytest.mark.parametrize("name", EXAMPLE_FILES)
def test_every_example_gives_the_command_lines_csv_bit_for_bit(examples, name, engine):
    path = str(examples / name)
    rows, diagnostics = command_line_csv(path, *(["--engine", engine] if engine else []))
    results, refusals = analyses_and_refusals(lamso5.load(path), engine)
    if results:
        assert_rows_are_the_command_lines(results, rows)
    else:
        assert rows == []
    # A problem the engine refuses is named with the same message.
    for problem, message in refusals:
        assert f'{path}: problem {problem.number} "{problem.title}": {message}; skipped' in diagnostics


def test_the_classic_engine_in_si_units_gives_the_command_lines_csv_bit_for_bit(tmp_path, dual_tires):
    dual_tires["depths"] = [0, 50, {"layer": 1, "at": "bottom"}, 200, 500]
    path = tmp_path / "si.json"
    path.write_text(json.dumps(dual_tires))
    rows, _ = command_line_csv(str(path), "--engine", "classic")
    result = lamso5.analyze(lamso5.load(path)[0], engine="classic")
    assert result.units["stress"] == "MPa" and result.precision["values"] == "single"
    assert_rows_are_the_command_lines([result], rows)


@pytest.mark.parametrize("names", [("dualtire-si.json", "dualtire.dat"), ("fwd.json", "rigidff.json", "slip.json")])
def test_a_table_of_results_in_other_units_gives_them_in_the_first_ones_as_the_command_line_does(examples, names):
    paths = [str(examples / name) for name in names]
    rows, _ = command_line_csv(*paths)
    results = [lamso5.analyze(problem) for path in paths for problem in lamso5.load(path)]
    assert len({tuple(result.units.values()) for result in results}) == 2
    assert_rows_are_the_command_lines(results, rows)
    assert lamso5.table(results).attrs["units"] == results[0].to_pandas().attrs["units"]


def test_classic_values_are_single_precision(examples):
    result = lamso5.analyze(lamso5.load(examples / "fivelayr.dat")[0])
    assert result.precision == {"input": "single", "values": "single"}
    assert all(np.float32(v) == v for v in result["SZZ"].ravel())


def test_the_table_has_the_csv_columns_with_units(dual_tires):
    frame = lamso5.analyze(dual_tires).to_pandas()
    assert tuple(frame.columns) == CSV_COLUMNS
    assert frame.attrs["units"]["SZZ"] == "MPa" and frame.attrs["units"]["UZ"] == "mm"
    assert frame.attrs["units"]["EXX"] == "" and frame.attrs["units"]["z"] == "mm"


def test_results_are_labelled_by_depth_and_point(dual_tires):
    result = lamso5.analyze(dual_tires)
    assert result.engine == "converged" and result.units == {"length": "mm", "stress": "MPa", "force": "kN"}
    assert result["SZZ"].shape == (7, 5)
    assert list(result.depths) == [0, 50, 100, 100, 200, 350, 500]
    assert list(result.layers_at_depth) == [1, 1, 1, 2, 2, 2, 3]
    assert result.points.tolist() == [[p["x"], p["y"]] for p in dual_tires["points"]]
    assert [load["radius"] for load in result.input["loads"]] == pytest.approx([math.sqrt(20e3 / 0.7 / math.pi)] * 2, rel=1e-6)
    frame = result.to_pandas()
    at = frame[(frame.z == 200) & (frame.x == 170)]
    assert at["SZZ"].item() == result["SZZ"][4, 2]
    with pytest.raises(ValueError):
        result["SZZ"][0, 0] = 0  # the arrays are the record's and stay so
    with pytest.raises(KeyError):
        result["SZX"]


def test_a_half_space_matches_the_closed_form_under_the_centre_of_the_load():
    # Under the centre of a uniform circular load of pressure p and radius a
    # on a half-space: w(0) = 2 (1 - nu^2) p a / E at the surface and
    # szz(z) = -p (1 - z^3 / (a^2 + z^2)^1.5) below.
    E, nu, p, a = 7500.0, 0.45, 80.0, 6.0
    depths = [0.0, 3.0, 6.0, 24.0]
    result = lamso5.analyze({
        "format": "lamso5-problem/1", "units": "US", "layers": [{"modulus": E, "poisson": nu}],
        "loads": [{"x": 0, "y": 0, "pressure": p, "radius": a}], "points": [{"x": 0, "y": 0}], "depths": depths,
    }, engine="converged", tolerance=1e-8)
    assert result["UZ"][0, 0] == pytest.approx(2 * (1 - nu ** 2) * p * a / E, rel=1e-6)
    expected = [-p * (1 - z ** 3 / (a * a + z * z) ** 1.5) for z in depths]
    assert result["SZZ"][:, 0] == pytest.approx(expected, rel=1e-6, abs=1e-6 * p)


def test_both_engines_agree_and_a_layer_split_in_two_behaves_as_one(dual_tires):
    split = dict(dual_tires, layers=[{"thickness": 40, "modulus": 3000, "poisson": 0.35},
                                     {"thickness": 60, "modulus": 3000, "poisson": 0.35}] + dual_tires["layers"][1:],
                 depths=[0, 50, 200, 350, 500])
    whole = dict(dual_tires, depths=[0, 50, 200, 350, 500])
    converged = lamso5.analyze(whole, engine="converged")
    assert lamso5.analyze(split, engine="converged")["UZ"] == pytest.approx(converged["UZ"], rel=1e-5)
    classic = lamso5.analyze(whole, engine="classic")
    assert classic.precision["values"] == "single" and classic.engine == "classic"
    # The classic engine's fixed integration is good to a few parts in a
    # thousand, away from the surface load's edge step.
    assert classic["UZ"] == pytest.approx(converged["UZ"], rel=1e-2)
    assert classic["SZZ"][1:] == pytest.approx(converged["SZZ"][1:], rel=1e-2, abs=1e-2 * 0.7)


def test_a_problem_the_engine_refuses_raises_its_message(examples):
    slip = lamso5.load(examples / "slip.json")[0]
    with pytest.raises(lamso5.AnalysisError) as error:
        lamso5.analyze(slip, engine="classic")
    assert "bond" in str(error.value) or "interface" in str(error.value)
    assert lamso5.analyze(slip).engine == "converged"


@pytest.mark.parametrize("arguments", [{"engine": "fast"}, {"tolerance": 0}, {"tolerance": float("nan")},
                                       {"tolerance": 0.2}])
def test_wrong_arguments_are_value_errors(dual_tires, arguments):
    with pytest.raises(ValueError):
        lamso5.analyze(dual_tires, **arguments)


# Arguments of the wrong kind are refused before any work, not taken as
# something else (jobs=1.5 as 1, True as 1, "1e-6" as a number).
@pytest.mark.parametrize("arguments,error,words", [
    ({"jobs": 1.5}, TypeError, "jobs: 1.5 is not a whole number of threads (1 to 1024)"),
    ({"jobs": "4"}, TypeError, "jobs: '4' is not a whole number of threads (1 to 1024)"),
    ({"jobs": True}, TypeError, "jobs: True is not a whole number of threads (1 to 1024)"),
    ({"jobs": 2**70}, ValueError, f"jobs: {2**70} is not a number of threads (1 to 1024)"),
    ({"jobs": 0}, ValueError, "jobs: 0 is not a number of threads (1 to 1024)"),
    ({"tolerance": "1e-6"}, TypeError, "tolerance: '1e-6' is not a number (1e-12 to 0.1)"),
    ({"tolerance": 0.2}, ValueError, "tolerance: 0.2 lies outside 1e-12 to 0.1"),
])
def test_arguments_of_the_wrong_kind_are_refused_before_any_work(dual_tires, arguments, error, words):
    with pytest.raises(error) as raised:
        lamso5.analyze_many([dual_tires], **arguments)
    assert str(raised.value) == words
    if "tolerance" in arguments:
        with pytest.raises(error):
            lamso5.analyze(dual_tires, **arguments)



def test_analyze_many_gives_each_problems_own_analysis_in_order(examples, dual_tires):
    problems = [problem for path in sorted(examples.glob("*.json")) for problem in lamso5.load(path)]
    problems += [lamso5.Problem.from_dict(dual_tires)] * 3
    alone = [lamso5.analyze(problem) for problem in problems]
    for jobs in (1, 4):
        together = lamso5.analyze_many(problems, jobs=jobs)
        assert [r.title for r in together] == [r.title for r in alone]
        for one, other in zip(alone, together):
            for quantity in lamso5.QUANTITIES:
                assert np.array_equal(one[quantity], other[quantity], equal_nan=True)


def half_space(modulus, depths, points):
    """A half-space of the modulus under one load at the origin, the first
    point at its centre."""
    return {"format": "lamso5-problem/1", "units": "US", "layers": [{"modulus": modulus, "poisson": 0.45}],
            "loads": [{"x": 0, "y": 0, "pressure": 80.0, "radius": 6.0}],
            "points": [{"x": 0.0, "y": 0.0}] + [{"x": 2.0 * i, "y": 1.0} for i in range(1, points)],
            "depths": [3.0 * d for d in range(depths)]}


def assert_centre_is_the_half_space_closed_form(result, modulus):
    # w(0) = 2 (1 - nu^2) p a / E and szz(z) = -p (1 - z^3 / (a^2 + z^2)^1.5)
    # under the centre of the load.
    nu, p, a = 0.45, 80.0, 6.0
    assert result["UZ"][0, 0] == pytest.approx(2 * (1 - nu ** 2) * p * a / modulus, rel=1e-6)
    expected = [-p * (1 - z ** 3 / (a * a + z * z) ** 1.5) for z in result.depths]
    assert result["SZZ"][:, 0] == pytest.approx(expected, rel=1e-6, abs=1e-6 * p)


def test_many_results_of_many_sizes_each_keep_their_own_values_however_long_they_live():
    # Many results of many shapes (and one of more than five hundred thousand
    # values) share the memory their values were made in: each must read its
    # own problem's values, and a few kept after the rest are gone (their
    # values' arrays even after the results) must still do so.
    moduli = [4000.0 + 7.0 * i for i in range(700)]
    problems = [half_space(e, 1 + i % 12, 1 + i % 10) for i, e in enumerate(moduli)]
    problems.insert(350, half_space(9000.0, 150, 130))
    moduli.insert(350, 9000.0)
    results = lamso5.analyze_many(problems, engine="converged", tolerance=1e-8, jobs=3)
    for result, problem, modulus in zip(results, problems, moduli):
        assert result["UZ"].shape == (len(problem["depths"]), len(problem["points"]))
        assert_centre_is_the_half_space_closed_form(result, modulus)
    kept = [(results[i], moduli[i]) for i in (0, 199, 699)]
    arrays = [(results[350][quantity], results[350][quantity].copy()) for quantity in ("UZ", "SZZ")]
    del results
    gc.collect()
    lamso5.analyze_many([half_space(3000.0, 12, 10)] * 300, engine="converged", jobs=3)  # takes the freed memory
    for result, modulus in kept:
        assert_centre_is_the_half_space_closed_form(result, modulus)
    for array, copy in arrays:
        assert np.array_equal(array, copy)


def test_analyze_many_raises_or_returns_a_refusal_at_its_place(examples, dual_tires):
    dual_tires["depths"] = [0, 50, 200]
    problems = [lamso5.Problem.from_dict(dual_tires), lamso5.load(examples / "slip.json")[0]]
    with pytest.raises(lamso5.AnalysisError) as error:
        lamso5.analyze_many(problems, engine="classic", jobs=2)
    assert error.value.index == 1
    results = lamso5.analyze_many(problems, engine="classic", jobs=2, errors="return")
    assert isinstance(results[0], lamso5.Result) and isinstance(results[1], lamso5.AnalysisError)
    assert str(results[1]) == str(error.value)


def test_ctrl_c_stops_analyze_many_between_problems(dual_tires):
    # Some 30 seconds of work on two threads, interrupted after a fifth of a
    # second: KeyboardInterrupt comes while most problems are still to do.
    problem = lamso5.Problem.from_dict(dual_tires)
    start = time.perf_counter()
    lamso5.analyze_many([problem] * 100, jobs=1)
    per_problem = (time.perf_counter() - start) / 100
    problems = [problem] * max(1000, int(60 / per_problem))
    timer = threading.Timer(0.2, lambda: os.kill(os.getpid(), signal.SIGINT))
    began = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        timer.start()  # inside: on a loaded machine the signal may come before the call starts
        lamso5.analyze_many(problems, jobs=2)
    timer.join()
    assert time.perf_counter() - began < 10


def test_one_table_of_many_results_is_their_tables_one_after_the_other(examples):
    results = [lamso5.analyze(p) for name in ("basemods.json", "fivelayr.dat", "rigidnf.json") for p in lamso5.load(examples / name)]
    together = lamso5.table(results)
    expected = pd.concat([result.to_pandas() for result in results], ignore_index=True)
    pd.testing.assert_frame_equal(together, expected, check_exact=True)
    assert together.attrs["units"] == results[0].to_pandas().attrs["units"]


def test_other_python_threads_run_while_the_engines_do(dual_tires):
    # The engine holds no interpreter lock: this thread keeps running in the
    # middle of a long analyze_many on another thread (long enough, however
    # fast the engine: some 0.3 s of analyses).
    problem = lamso5.Problem.from_dict(dual_tires)
    start = time.perf_counter()
    lamso5.analyze_many([problem] * 100, jobs=1)
    per_problem = (time.perf_counter() - start) / 100
    problems = [problem] * max(1000, int(0.3 / per_problem))
    span, ticks = [], []
    worker = threading.Thread(target=lambda: (span.append(time.perf_counter()),
                                              lamso5.analyze_many(problems, jobs=1),
                                              span.append(time.perf_counter())))
    worker.start()
    while worker.is_alive():
        ticks.append(time.perf_counter())
        time.sleep(0.001)
    start, end = span
    middle = [t for t in ticks if start + 0.25 * (end - start) < t < start + 0.75 * (end - start)]
    assert end - start > 0.05 and len(middle) > 3
