"""lamso5.read_drops, lamso5.backcalc_many and lamso5.plot.moduli: a survey
written by hand as F25, PDDX and drops CSV read to the same table, many
drops fitted on threads as one call per drop fits them, and the moduli
picture's data read back from the figure."""

import json
import os
import pathlib
import signal
import threading
import time

import numpy as np
import pandas as pd
import pytest

import lamso5

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples" / "backcalc"
STRUCTURE = json.loads((EXAMPLES / "structure.json").read_text())

F25 = """5001,25
5002,kN,77
5020,150,0,N0,300,900
5301,R,12.5,1,2026-06-01,10:00:00
5303,F,68,77,
5280,51.5,-0.12
0001,40.2,412,251,96
0002,49.8,509,310,118
5301,R,37.5,1,2026-06-01,10:02:00
0001,40.1,388,240,92
"""

PDDX = """[PDDX]
[Units]
LoadPlateRadius = mm
Load = kN
Deflection = um
Temperature = F
SensorLocation = mm
TestLocation = m
[Device Configuration]
LoadPlateRadius = 150
NumberOfDeflectionSensors = 3
DeflectionSensorXAxisDistances = 0, 300, 900
[Test Location 1]
TestLocation = 12.5
Side = R
Lane = 1
DateTime = 2026-06-01 10:00:00
TestTemperatures = 68, 77,
GPSCoordinates = 51.5, -0.12
NumberOfDrops = 2
DropData_1 = 40.2, 412, 251, 96
DropData_2 = 49.8, 509, 310, 118
[Test Location 2]
TestLocation = 37.5
Side = R
Lane = 1
DateTime = 2026-06-01 10:02:00
NumberOfDrops = 1
DropData_1 = 40.1, 388, 240, 92
"""

CSV = """station,chainage,side,lane,time,asphalt temperature,surface temperature,latitude,longitude,force,radius,d0,d300,d900
12.5,12.5,R,1,2026-06-01 10:00:00,20,25,51.5,-0.12,40.2,150,0.412,0.251,0.096
12.5,12.5,R,1,2026-06-01 10:00:00,20,25,51.5,-0.12,49.8,150,0.509,0.31,0.118
37.5,37.5,R,1,2026-06-01 10:02:00,,,,,40.1,150,0.388,0.24,0.092
"""


def written(tmp_path, name, text):
    path = tmp_path / name
    path.write_text(text)
    return path


def test_the_same_survey_as_f25_pddx_and_csv_reads_to_the_same_table(tmp_path):
    frames = [lamso5.read_drops(written(tmp_path, name, text))
              for name, text in (("a.F25", F25), ("b.txt", PDDX), ("c.csv", CSV))]
    for frame in frames[1:]:
        pd.testing.assert_frame_equal(frame, frames[0])
        assert frame.attrs == frames[0].attrs
    first = frames[0]
    assert list(first.columns) == ["station", "chainage", "side", "lane", "time", "asphalt temperature",
                                   "surface temperature", "latitude", "longitude", "drop", "force", "radius",
                                   "d0", "d300", "d900"]
    row = first.iloc[1]
    assert (row["station"], row["chainage"], row["side"], row["lane"]) == ("12.5", 12.5, "R", "1")
    assert (row["asphalt temperature"], row["surface temperature"]) == (20, 25)  # 68 and 77 F
    assert (row["drop"], row["force"], row["d0"], row["d900"]) == (2, 49.8, 0.509, 0.118)
    assert np.isnan(first.iloc[2]["latitude"]) and np.isnan(first.iloc[2]["asphalt temperature"])
    assert first.attrs["offsets"] == [0, 300, 900]
    assert first.attrs["units"]["length"] == "mm" and first.attrs["units"]["force"] == "kN"
    us = lamso5.read_drops(written(tmp_path, "a.F25", F25), units="US")
    assert us["d0"][0] == pytest.approx(0.412 / 25.4) and us["force"][0] == pytest.approx(40200 / 4.4482216152605)


def test_faults_name_the_file_and_line_and_warnings_are_warnings(tmp_path):
    with pytest.raises(ValueError, match=r"bad\.F25:7: 1 deflections where 5020 gives 3 sensors"):
        lamso5.read_drops(written(tmp_path, "bad.F25", F25.replace("0001,40.2,412,251,96", "0001,40.2,412")))
    with pytest.raises(ValueError, match=r"units\.txt:6: Temperature: \"K\" is not a known unit"):
        lamso5.read_drops(written(tmp_path, "units.txt", PDDX.replace("Temperature = F", "Temperature = K")))
    with pytest.raises(FileNotFoundError):
        lamso5.read_drops(tmp_path / "missing.F25")
    with pytest.warns(UserWarning, match=r"odd\.F25:3: unknown record 5999 left out"):
        frame = lamso5.read_drops(written(tmp_path, "odd.F25", F25.replace("5020,", "5999,x\n5020,", 1)))
    assert len(frame) == 3


def test_text_that_is_not_utf8_is_read_with_replacement_characters(tmp_path):
    path = tmp_path / "latin1.F25"
    path.write_bytes(F25.replace("5303,F", "5302,dry,Stra\xdfe\n5303,F").encode("latin-1"))
    frame = lamso5.read_drops(path)
    assert frame["comment"][0] == "Stra\ufffde"
    path.write_bytes(F25.replace("0001,40.2,412", "0001,40.2,4\xb52").encode("latin-1"))
    with pytest.raises(ValueError, match="latin1.F25:7: sensor 1 \\(d0\\): \"4\ufffd2\" is not a number"):
        lamso5.read_drops(path)


def test_backcalc_many_fits_as_one_call_per_drop_does_on_several_threads():
    drops = lamso5.read_drops(EXAMPLES / "survey.F25")
    fits = lamso5.backcalc_many(STRUCTURE, drops, jobs=3)
    assert len(fits) == len(drops) == 24
    assert list(fits.columns[:4]) == ["station", "chainage", "side", "lane"]
    sensors = [f"d{o:g}" for o in drops.attrs["offsets"]]
    for i in range(len(drops)):
        one = lamso5.backcalc(STRUCTURE, drops.attrs["offsets"], drops.loc[i, sensors].to_numpy(float),
                              radius=drops.loc[i, "radius"], force=drops.loc[i, "force"])
        assert isinstance(one.moduli, np.ndarray) and isinstance(one.computed, np.ndarray)
        np.testing.assert_array_equal(fits.loc[i, ["E1", "E2", "E3"]].to_numpy(float), one.moduli)
        assert fits.loc[i, "base depth"] == one.base_depth
        assert fits.loc[i, "rms"] == one.rms and fits.loc[i, "iterations"] == one.iterations
        assert fits.loc[i, "flags"] == "; ".join(one.flags)
        np.testing.assert_array_equal(fits.loc[i, "computed"], one.computed)
    assert fits.attrs["units"]["stress"] == "MPa"


def test_backcalc_many_refuses_drops_it_cannot_fit_naming_the_drop():
    drops = lamso5.read_drops(EXAMPLES / "survey.F25")
    drops.loc[5, "d300"] = -0.1
    with pytest.raises(ValueError, match="drop 5: deflections: -0.1 is not positive"):
        lamso5.backcalc_many(STRUCTURE, drops)
    with pytest.raises(ValueError, match="drops are in in, lbf and psi, the structure in mm, kN and MPa"):
        lamso5.backcalc_many(STRUCTURE, lamso5.read_drops(EXAMPLES / "survey.F25", units="US"))


def test_the_moduli_picture_draws_each_layer_along_the_chainage_and_marks_flagged_fits(tmp_path):
    structure = json.loads(json.dumps(STRUCTURE))
    structure["layers"][2].update(modulus=80, modulus_max=85)  # a bound the stiffer stations' subgrade reaches
    fits = lamso5.backcalc_many(structure, lamso5.read_drops(EXAMPLES / "survey.F25"), jobs=2)
    flagged = fits["flags"].str.contains("E3 at maximum")
    assert 0 < flagged.sum() < len(fits)
    figure = lamso5.plot.moduli(fits, path=tmp_path / "moduli.png")
    assert (tmp_path / "moduli.png").stat().st_size > 0
    ax = figure.axes[0]
    lines = {line.get_gid(): line for line in ax.get_lines()}
    for name in ("E1", "E2", "E3"):
        np.testing.assert_array_equal(lines[name].get_xdata(), fits["chainage"])
        np.testing.assert_array_equal(lines[name].get_ydata(), fits[name])
        # Three drops at each of eight stations: the line is their geometric mean.
        np.testing.assert_array_equal(lines[f"{name} mean"].get_xdata(), np.arange(8) * 50.0)
        by_station = fits[name].to_numpy().reshape(8, 3)
        np.testing.assert_allclose(lines[f"{name} mean"].get_ydata(), np.cbrt(by_station.prod(axis=1)), rtol=1e-12)
    crosses = lines["flagged"]
    assert len(crosses.get_xdata()) == 3 * flagged.sum()
    assert set(crosses.get_xdata()) == set(fits.loc[flagged, "chainage"])
    assert ax.get_yscale() == "log"
    assert ax.get_xlabel() == "chainage [m]" and "[MPa]" in ax.get_ylabel()


def test_basin_fit_takes_a_row_of_the_table():
    fits = lamso5.backcalc_many(STRUCTURE, lamso5.read_drops(EXAMPLES / "survey.F25"), jobs=2)
    row = fits.iloc[7]
    ax = lamso5.plot.basin_fit(row).axes[0]
    fitted, measured = ax.get_lines()
    np.testing.assert_array_equal(measured.get_xdata(), [0, 200, 300, 450, 600, 900, 1200, 1500, 1800])
    np.testing.assert_array_equal(measured.get_ydata(), row["measured"])
    np.testing.assert_array_equal(fitted.get_ydata(), row["computed"])
    assert "[mm]" in ax.get_xlabel() and f"E1 {row['E1']:.4g}" in ax.get_title()
    assert ax.get_title().startswith("station 100: ")


def test_ctrl_c_stops_backcalc_many_between_drops():
    # Some 30 seconds of fits on two threads, interrupted after a fifth of a
    # second: KeyboardInterrupt comes while most drops are still to do.
    drops = lamso5.read_drops(EXAMPLES / "survey.F25")
    start = time.perf_counter()
    lamso5.backcalc_many(STRUCTURE, drops, jobs=1)
    per_drop = (time.perf_counter() - start) / len(drops)
    many = pd.concat([drops] * max(40, int(60 / per_drop / len(drops))), ignore_index=True)
    many.attrs = drops.attrs
    timer = threading.Timer(0.2, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    began = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        lamso5.backcalc_many(STRUCTURE, many, jobs=2)
    timer.join()
    assert time.perf_counter() - began < 10
