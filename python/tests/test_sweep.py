"""The Monte Carlo sweep of examples/sweep.py on a two-worker local Dask
cluster: its table is the sequential analyses' value for value."""

import importlib.util

import numpy as np
import pandas as pd
import pytest

import lamso5
from conftest import EXAMPLES


@pytest.fixture(scope="module")
def sweep():
    description = importlib.util.spec_from_file_location("sweep", EXAMPLES / "sweep.py")
    module = importlib.util.module_from_spec(description)
    description.loader.exec_module(module)
    return module


def test_the_draws_follow_their_distributions_and_repeat_with_the_seed(sweep):
    problems, drawn = sweep.draw_structures(4000, seed=3)
    assert drawn.equals(sweep.draw_structures(4000, seed=3)[1])
    assert drawn["h1"].mean() == pytest.approx(150, rel=0.02) and drawn["h1"].std() == pytest.approx(25, rel=0.05)
    assert np.median(drawn["E2"]) == pytest.approx(300, rel=0.03)
    assert np.log(drawn["E3"]).std() == pytest.approx(0.35, rel=0.05)
    assert problems[7]["layers"][1]["modulus"] == drawn["E2"][7] and problems[7]["title"] == "sample 7"


def test_a_sweep_on_a_two_worker_cluster_gives_the_sequential_table(sweep, tmp_path):
    output = tmp_path / "sweep.csv"
    assert sweep.main(["--count", "14", "--chunk", "4", "--workers", "2", "--seed", "5", "--quiet",
                       "--output", str(output)]) == 0
    table = pd.read_csv(output, float_precision="round_trip")
    problems, drawn = sweep.draw_structures(14, seed=5)
    expected = []
    for sample, problem in enumerate(problems):
        frame = lamso5.analyze(problem, engine="converged").to_pandas().drop(columns=["file", "dataset", "title"])
        frame["sample"] = sample
        for name in drawn.columns[1:]:
            frame[name] = drawn[name][sample]
        expected.append(frame)
    expected = pd.concat(expected, ignore_index=True)[list(table.columns)]
    assert list(table.columns[:6]) == ["sample", "h1", "E1", "h2", "E2", "E3"]
    assert len(table) == 14 * 4 * 3
    for column in table.columns:
        assert np.array_equal(table[column].to_numpy(), expected[column].to_numpy()), column


def test_an_output_that_cannot_be_written_is_named_before_the_sweep_or_after_it(sweep, tmp_path, capsys):
    with pytest.raises(SystemExit) as stopped:
        sweep.main(["--count", "1", "--quiet", "--output", str(tmp_path / "missing" / "sweep.csv")])
    assert stopped.value.code == 2
    assert f"--output: there is no folder {tmp_path / 'missing'}" in capsys.readouterr().err
    assert sweep.main(["--count", "1", "--workers", "1", "--quiet", "--output", "/dev/full"]) == 1
    assert "sweep.py: cannot write /dev/full: [Errno 28] No space left on device" in capsys.readouterr().err
