"""Problems from dicts, problem files and classic data files: the same checks
and messages as the problem file reader, round trips, pickling."""

import json
import os
import pickle
import warnings

import numpy as np
import pytest

import lamso5


def test_every_example_problem_file_round_trips_through_a_dict(examples):
    for path in sorted(examples.glob("*.json")):
        for problem in lamso5.load(path):
            again = lamso5.Problem.from_dict(problem.to_dict())
            assert again.to_dict() == problem.to_dict(), path
            assert again.title == problem.title


# Faults, each at the key path a problem file's reader names.
FAULTS = [
    ("layers[2].modulus", lambda d: d["layers"][1].update(modulus=-3)),
    ("layers[1].poisson", lambda d: d["layers"][0].update(poisson="0.35")),
    ("layers[3].modulous", lambda d: d["layers"][2].update(modulous=60)),
    ("units", lambda d: d.update(units="metric")),
    ("format", lambda d: d.pop("format")),
    ("loads[2].force", lambda d: d["loads"][1].update(force=[20])),
    ("depths[3].at", lambda d: d["depths"][2].update(at="middle")),
    ("grid", lambda d: d.update(grid={"x": [0], "y": [0]})),
    ("base.rigid", lambda d: d.update(base={"rigid": False, "friction": "full"})),
]


@pytest.mark.parametrize("path,spoil", FAULTS, ids=[path for path, _ in FAULTS])
def test_a_fault_is_named_by_its_key_path_with_the_file_readers_message(tmp_path, dual_tires, path, spoil):
    spoil(dual_tires)
    file = tmp_path / "problem.json"
    file.write_text(json.dumps(dual_tires))
    with pytest.raises(lamso5.ProblemError) as from_file:
        lamso5.load(file)
    with pytest.raises(lamso5.ProblemError) as from_dict:
        lamso5.Problem.from_dict(dual_tires)
    assert from_dict.value.path == path
    assert (from_file.value.path, from_file.value.what) == (path, from_dict.value.what)
    assert str(from_dict.value) == f"{path}: {from_dict.value.what}"
    assert str(from_file.value).startswith(str(file) + ": problem 1 \"Dual tires\": ")
    assert str(from_file.value).endswith(str(from_dict.value))


@pytest.mark.parametrize("value,path", [
    (float("nan"), "layers[1].modulus"),
    (float("inf"), "layers[1].modulus"),
    ({1, 2}, "layers[1].modulus"),
    (b"3000", "layers[1].modulus"),
])
def test_values_no_problem_file_holds_are_problem_errors_at_their_path(dual_tires, value, path):
    dual_tires["layers"][0]["modulus"] = value
    with pytest.raises(lamso5.ProblemError) as error:
        lamso5.Problem.from_dict(dual_tires)
    assert error.value.path == path


def test_a_key_that_is_not_a_string_is_a_problem_error(dual_tires):
    dual_tires["layers"][0][7] = 1
    with pytest.raises(lamso5.ProblemError) as error:
        lamso5.Problem.from_dict(dual_tires)
    assert error.value.path == "layers[1]"


def test_numpy_numbers_and_arrays_are_taken_as_their_values(dual_tires):
    plain = lamso5.Problem.from_dict(dual_tires).to_dict()
    dual_tires["layers"][0]["modulus"] = np.float32(3000)
    dual_tires["layers"][1]["thickness"] = np.int64(250)
    dual_tires["points"] = [{"x": x, "y": y} for x, y in np.array([[p["x"], p["y"]] for p in dual_tires["points"]])]
    assert lamso5.Problem.from_dict(dual_tires).to_dict() == plain


def test_numpy_scalars_of_every_kind_are_taken_as_their_values(dual_tires):
    plain = lamso5.Problem.from_dict(dual_tires).to_dict()
    dual_tires["layers"][0]["modulus"] = np.array(3000.0)  # a 0-d array
    dual_tires["layers"][1]["thickness"] = np.array(250)
    assert lamso5.Problem.from_dict(dual_tires).to_dict() == plain
    rigid = {"rigid": np.bool_(True), "friction": "full"}
    del dual_tires["layers"][2]["modulus"]
    dual_tires["layers"][2].update(modulus=60, thickness=1000)
    assert lamso5.Problem.from_dict(dict(dual_tires, base=rigid)).to_dict()["base"]["rigid"] is True


@pytest.mark.parametrize("value,what", [
    (10**400, "100000... (401 digits) is too large for a number"),
    (-10**400, "-100000... (401 digits) is too large for a number"),
], ids=["large", "large and negative"])
def test_a_number_beyond_the_doubles_is_named_at_its_path(dual_tires, value, what):
    dual_tires["layers"][0]["modulus"] = value
    with pytest.raises(lamso5.ProblemError) as error:
        lamso5.Problem.from_dict(dual_tires)
    assert (error.value.path, error.value.what) == ("layers[1].modulus", what)


def test_a_lone_surrogate_in_a_title_is_named_as_not_text(dual_tires):
    dual_tires["title"] = "Dual \ud800tires"
    with pytest.raises(lamso5.ProblemError) as error:
        lamso5.Problem.from_dict(dual_tires)
    assert (error.value.path, error.value.what) == ("title", "character 6 is U+D800, a lone surrogate, which is not text")


def test_implausible_values_are_plausibility_warnings_and_change_nothing(dual_tires, tmp_path):
    dual_tires["units"] = "SI"
    plain = lamso5.Problem.from_dict(dual_tires).to_dict()
    dual_tires["layers"][0]["modulus"] = 435000
    with pytest.warns(lamso5.PlausibilityWarning) as warned:
        problem = lamso5.Problem.from_dict(dual_tires)
    assert [str(w.message) for w in warned] == [
        "layers[1].modulus: 435000 MPa is above steel's 210000 MPa; were psi or kPa meant?"]
    assert problem.to_dict()["layers"][0]["modulus"] == 435000
    assert problem.to_dict()["layers"][1:] == plain["layers"][1:]
    file = tmp_path / "psi.json"
    file.write_text(json.dumps(dual_tires))
    with pytest.warns(lamso5.PlausibilityWarning, match=r"psi.json: problem 1: layers\[1\].modulus: 435000 MPa"):
        lamso5.load(file)
    with warnings.catch_warnings():
        warnings.simplefilter("error", lamso5.PlausibilityWarning)
        with pytest.raises(lamso5.PlausibilityWarning):
            lamso5.Problem.from_dict(dual_tires)


def test_from_dict_takes_one_problem_object():
    with pytest.raises(TypeError):
        lamso5.Problem.from_dict([{}])


def test_a_classic_data_file_gives_one_problem_per_data_set(examples, tmp_path):
    text = (examples / "fivelayr.dat").read_bytes() + (examples / "halfspc.dat").read_bytes()
    both = tmp_path / "both.dat"
    both.write_bytes(text)
    problems = lamso5.load(both)
    assert [p.title for p in problems] == [lamso5.load(examples / name)[0].title for name in ("fivelayr.dat", "halfspc.dat")]
    assert [p.number for p in problems] == [1, 2]
    assert all(p.from_data_file and p.default_engine == "classic" for p in problems)
    # The description of a data set is the one its problem file holds.
    assert problems[1].to_dict() == lamso5.load(examples / "halfspc.json")[0].to_dict()


def test_a_data_file_that_cannot_be_read_names_the_data_set_and_line(examples, tmp_path):
    lines = (examples / "halfspc.dat").read_text().splitlines()
    lines[2] = "   not a number" + lines[2][15:]
    broken = tmp_path / "broken.dat"
    broken.write_text("\n".join(lines) + "\n")
    with pytest.raises(lamso5.ProblemError) as error:
        lamso5.load(broken)
    assert str(error.value).startswith(f"{broken}: data set 1 ")
    assert "DATA UNSUCCESSFULLY READ (line 3)" in str(error.value)


@pytest.mark.parametrize("name", ["basemods.dat", "dualtire.json"])
def test_a_file_read_through_a_pipe_gives_the_problems_the_file_gives(examples, name):
    text = (examples / name).read_bytes()
    assert len(text) < 65536, "written whole before reading: it must fit the pipe"
    read_end, write_end = os.pipe()
    try:
        os.write(write_end, text)
        os.close(write_end)
        piped = lamso5.load(f"/dev/fd/{read_end}")
    finally:
        os.close(read_end)
    from_file = lamso5.load(examples / name)
    assert len(piped) == len(from_file) > 0
    assert [p.to_dict() for p in piped] == [p.to_dict() for p in from_file]


def test_a_missing_file_is_file_not_found(tmp_path):
    with pytest.raises(FileNotFoundError) as error:
        lamso5.load(tmp_path / "none.json")
    assert error.value.filename == str(tmp_path / "none.json")


@pytest.mark.parametrize("name", ["nul.dat", "con.dat", "LPT1", "a:b.dat"])
def test_a_file_name_is_a_plain_path_not_a_dos_device_or_drive(examples, tmp_path, monkeypatch, name):
    monkeypatch.chdir(tmp_path)
    (tmp_path / name).write_bytes((examples / "halfspc.dat").read_bytes())
    problems = lamso5.load(name)
    assert [(p.file, p.number, p.title) for p in problems] == [(name, 1, lamso5.load(examples / "halfspc.dat")[0].title)]


def test_a_file_name_is_not_matched_in_another_letter_case(examples, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "halfspc.dat").write_bytes((examples / "halfspc.dat").read_bytes())
    with pytest.raises(FileNotFoundError) as error:
        lamso5.load("HALFSPC.DAT")
    assert error.value.filename == "HALFSPC.DAT"


def test_problems_pickle_to_the_same_analysis(examples, dual_tires):
    problems = [lamso5.Problem.from_dict(dual_tires), lamso5.load(examples / "fivelayr.dat")[0]]
    for problem in problems:
        again = pickle.loads(pickle.dumps(problem))
        assert (again.title, again.file, again.number, again.from_data_file) == \
               (problem.title, problem.file, problem.number, problem.from_data_file)
        first, second = lamso5.analyze(problem), lamso5.analyze(again)
        assert np.array_equal(first["UZ"], second["UZ"]) and np.array_equal(first["PSE3"], second["PSE3"])
