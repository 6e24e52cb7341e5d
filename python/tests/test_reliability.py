"""The Monte Carlo reliability from Python: the summary against numpy's and
pandas' own statistics of the samples, runs split anywhere (and pickled, as
a cluster sends them) merging to the single run bit for bit, faults named
with their key path, the Dask example, and the picture's data."""

import copy
import importlib.util
import json
import pickle

import numpy as np
import pytest

import lamso5
from conftest import EXAMPLES, program


@pytest.fixture(scope="module")
def design():
    with open(EXAMPLES / "design" / "reliability-si.json", encoding="utf-8") as file:
        design = json.load(file)
    design["reliability"]["samples"] = 240
    return design


@pytest.fixture(scope="module")
def result(design):
    return lamso5.reliability(design, jobs=4)


def test_the_summary_is_the_samples_statistics(result):
    frame, summary = result.samples, result.summary
    assert len(frame) == 240 and list(frame["sample"]) == list(range(240))
    criteria = ["fatigue", "rutting"]
    assert np.array_equal(frame["damage governing"], frame[[f"damage {c}" for c in criteria]].max(axis=1))
    for name, column in [("damage", "damage governing"), ("life_years", "life governing [years]")]:
        values = frame[column].to_numpy()
        stats = summary["governing"][name]
        assert stats["mean"] == pytest.approx(values.mean(), rel=1e-12)
        assert stats["cv"] == pytest.approx(values.std(ddof=1) / values.mean(), rel=1e-10)
        for p in ("5", "15", "50", "85", "95"):
            assert stats["percentiles"][p] == pytest.approx(np.percentile(values, float(p)), rel=1e-12), p
    lasting = int((frame["damage governing"] <= 1).sum())
    reliability = summary["governing"]["reliability"]
    assert reliability["samples_lasting"] == lasting and result.reliability[0] == lasting / 240
    assert reliability["low"] < lasting / 240 < reliability["high"]
    # Life lasts the design period exactly where the damage over it is at most 1.
    assert lasting == int((frame["life governing [years]"] >= result.design_period).sum())
    inputs = {"E1": "E1 factor", "h1": "h1 [mm]", "E2": "E2 factor", "h2": "h2 [mm]", "E3": "E3 factor",
              "traffic": "traffic factor"}
    for s in summary["sensitivities"]:
        spearman = frame[inputs[s["input"]]].corr(frame["life governing [years]"], method="spearman")
        assert s["rank_correlation"] == pytest.approx(spearman, abs=1e-12), s["input"]


def test_runs_split_anywhere_merge_to_the_single_run(design, result):
    parts = [lamso5.reliability_samples(design, first=100, count=140, jobs=3),
             pickle.loads(pickle.dumps(lamso5.reliability_samples(design, first=0, count=37, jobs=1))),
             lamso5.reliability_samples(design, first=37, count=63)]
    merged = lamso5.merge_samples(design, parts)
    assert merged.summary == result.summary
    assert merged.samples.equals(result.samples)
    with pytest.raises(ValueError, match="samples from 37 expected, the next table starts at 100"):
        lamso5.merge_samples(design, [parts[0], parts[1]])


def without(design, *keys):
    changed = copy.deepcopy(design)
    for key in keys:
        changed.pop(key, None)
    return changed


def with_block(design, **block):
    changed = copy.deepcopy(design)
    changed["reliability"].update(block)
    return changed


@pytest.mark.parametrize("change, path, words", [
    (lambda d: with_block(d, samples=0), "reliability.samples", "0 is outside 1 to 10000000"),
    (lambda d: with_block(d, seed=2.5), "reliability.seed", "not a whole number"),
    (lambda d: with_block(d, layers=[{"layer": 1, "modulus_cv": -0.2}]), "reliability.layers[1].modulus_cv",
     "outside 0 to 1"),
    (lambda d: with_block(d, layers=[{"layer": 1, "thickness_sd": 200}]), "reliability.layers[1].thickness_sd",
     "layer's thickness 150"),
    (lambda d: with_block(d, target=0.9), "reliability.target", "needs the design's \"thickness\" search"),
    (lambda d: without(d, "reliability"), "reliability", "missing"),
])
def test_faults_are_named_with_their_key_path(design, change, path, words):
    with pytest.raises(lamso5.ProblemError) as raised:
        lamso5.reliability(change(design))
    assert raised.value.path == path
    assert words in str(raised.value)


def test_the_dask_example_merges_to_the_single_machine_run(capsys):
    description = importlib.util.spec_from_file_location("reliability_dask", EXAMPLES / "reliability_dask.py")
    module = importlib.util.module_from_spec(description)
    description.loader.exec_module(module)
    design = str(EXAMPLES / "design" / "reliability-si.json")
    assert module.main([design, "--samples", "45", "--chunk", "8", "--workers", "2", "--check", "--quiet"]) == 0
    out = capsys.readouterr().out
    assert "45 samples, seed 1" in out and "equals the single-machine run, bit for bit" in out


def test_the_picture_shows_the_samples_design_period_percentiles_and_sensitivities(result):
    figure = lamso5.plot.reliability(result)
    life_ax, bar_ax = figure.axes
    by_gid = {line.get_gid(): line for line in life_ax.get_lines()}
    lives = np.sort(result.samples["life governing [years]"].to_numpy())
    assert np.array_equal(by_gid["life distribution"].get_xdata(), lives)
    assert by_gid["life distribution"].get_ydata()[-1] == 1
    assert list(by_gid["design period"].get_xdata()) == [20, 20]
    assert by_gid["failed share"].get_ydata()[0] == pytest.approx(1 - result.reliability[0])
    for p in ("5", "50", "95"):
        value = np.percentile(lives, float(p))
        assert by_gid[f"percentile {p}"].get_xdata()[0] == pytest.approx(value, rel=1e-12)
    widths = {label.get_text().split(",")[0]: patch.get_width()
              for label, patch in zip(bar_ax.get_yticklabels(), bar_ax.patches)}
    assert widths == {s["input"]: pytest.approx(s["rank_correlation"]) for s in result.summary["sensitivities"]}


def big_design(tmp_path, design):
    path = tmp_path / "big.json"
    path.write_text(json.dumps(with_block(design, samples=1000000)))
    return path


def interrupted(command, cwd, env=None):
    """Ctrl-C a second into the command: (seconds it took to end, status, stdout, stderr)."""
    import signal
    import subprocess
    import time

    started = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, env=env,
                               preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    time.sleep(1)
    sent = time.monotonic()
    started.send_signal(signal.SIGINT)
    out, err = started.communicate(timeout=30)
    return time.monotonic() - sent, started.returncode, out, err.decode()


def test_ctrl_c_stops_the_command_within_a_second_and_reports_nothing(tmp_path, design):
    path = big_design(tmp_path, design)
    lamso5_program = program()
    seconds, status, out, err = interrupted([lamso5_program, "damage", str(path)], tmp_path)
    assert seconds < 1 and status == 2 and out == b""
    assert "interrupted after" in err and "nothing is reported" in err
    kept = tmp_path / "kept.txt"
    kept.write_text("before")
    seconds, status, out, err = interrupted([lamso5_program, "damage", str(path), "--output", str(kept)], tmp_path)
    assert seconds < 1 and status == 2 and kept.read_text() == "before"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["big.json", "kept.txt"]


def test_ctrl_c_stops_python_within_a_second_with_keyboard_interrupt(tmp_path, design):
    import os
    import pathlib
    import sys

    path = big_design(tmp_path, design)
    env = dict(os.environ, PYTHONPATH=str(pathlib.Path(lamso5.__file__).resolve().parents[1]))
    script = f"import lamso5\ntry:\n    lamso5.reliability({str(path)!r})\nexcept KeyboardInterrupt:\n    print('stopped')\n"
    seconds, status, out, err = interrupted([sys.executable, "-c", script], tmp_path, env)
    assert seconds < 1 and out.decode().strip() == "stopped", err


def test_the_command_writes_the_samples_the_package_gives(tmp_path, design, result):
    import subprocess

    import pandas as pd

    path = tmp_path / "design.json"
    path.write_text(json.dumps(design))
    samples = tmp_path / "samples.csv"
    run = subprocess.run([program(), "damage", str(path), "--samples", str(samples), "--format", "json"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert json.loads(run.stdout)["reliability"] == result.summary
    assert b"\r" not in samples.read_bytes()  # LF line ends, as every CSV of the program
    table = pd.read_csv(samples, float_precision="round_trip")
    assert list(table.columns) == list(result.samples.columns)
    for column in table.columns:
        assert np.array_equal(table[column].to_numpy(), result.samples[column].to_numpy()), column
    refused = subprocess.run([program(), "damage", str(path), "--samples", str(path)], capture_output=True, text=True)
    assert refused.returncode == 2 and "--samples" in refused.stderr and "same file as the input" in refused.stderr
    plain = subprocess.run([program(), "damage", str(EXAMPLES / "design" / "si.json"), "--samples", str(samples)],
                           capture_output=True, text=True)
    assert plain.returncode == 1 and "needs the design's \"reliability\" block" in plain.stderr
    assert plain.stderr.startswith("lamso5: "), plain.stderr  # named as every message of the program


def test_the_design_analysis_carries_its_simulation(design, result):
    analysed = lamso5.damage(design, jobs=2)
    assert analysed.reliability.summary == result.summary
    assert analysed.reliability.samples.equals(result.samples)
    assert lamso5.damage(str(EXAMPLES / "design" / "si.json")).reliability is None


def test_a_sample_the_engine_refuses_is_named_and_nothing_written(tmp_path, design):
    import subprocess

    refused = copy.deepcopy(design)
    refused.pop("seasons")
    refused["layers"][0]["modulus"] = 2e9 * refused["layers"][1]["modulus"]  # a draw of 5 passes the limit 1e10
    refused["reliability"] = {"samples": 200, "layers": [{"layer": 1, "modulus_cv": 1}]}
    path = tmp_path / "refused.json"
    path.write_text(json.dumps(refused))
    run = subprocess.run([program(), "damage", str(path)], capture_output=True, text=True)
    assert run.returncode == 1 and run.stdout == ""
    assert f"{path}: reliability: sample " in run.stderr and "times as stiff" in run.stderr
