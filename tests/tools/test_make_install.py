"""`make install` into a new prefix gives a working program, its
instructions, its man page and the Python package; one that fails part way
leaves the prefix as it was."""
import os
import pathlib
import subprocess

SOURCE, BUILD = os.environ["LAMSO5_SOURCE"], os.environ["LAMSO5_BUILD"]
PYTHON = "/usr/bin/python3"
WITH_PYTHON = os.environ.get("LAMSO5_WITH_PYTHON", "1") == "1"


def make_install(prefix):
    return subprocess.run(["make", "-C", SOURCE, "install", f"BUILD={BUILD}", "JOBS=2", f"PREFIX={prefix}"],
                          capture_output=True, text=True, timeout=500)


def tree(folder):
    return sorted(str(p.relative_to(folder)) for p in pathlib.Path(folder).rglob("*"))


def test_the_installed_program_and_package_work_from_another_folder(tmp_path):
    prefix = tmp_path / "prefix"
    run = make_install(prefix)
    assert run.returncode == 0, run.stderr
    program = prefix / "bin" / "lamso5"
    assert subprocess.run([program, "--version"], capture_output=True, text=True).stdout.startswith("lamso5 ")
    # The instructions from a folder without LAMINS.DAT: the installed copy.
    away = tmp_path / "elsewhere"
    away.mkdir()
    shown = subprocess.run([program], input=b"1", capture_output=True, cwd=away, timeout=60)
    assert b"INSTRUCTIONS FOR USE" in shown.stdout
    assert (prefix / "share" / "man" / "man1" / "lamso5.1").read_text().startswith(".\\\" lamso5")
    packages = [p.parent.parent for p in prefix.glob("lib/python3*/*-packages/lamso5/__init__.py")]
    if not WITH_PYTHON:  # a build without the package installs none
        assert packages == [], tree(prefix)
        return
    assert len(packages) == 1, tree(prefix)
    assert f"PYTHONPATH={packages[0]}" in run.stdout  # not on the interpreter's path: said so
    script = ("import sys, lamso5\n"
              "assert lamso5.__file__.startswith(sys.argv[1]), lamso5.__file__\n"
              "r = lamso5.analyze(lamso5.load(sys.argv[2])[0])\n"
              "print(lamso5.__version__, r['SZZ'][0, 0])\n")
    used = subprocess.run([PYTHON, "-c", script, str(packages[0]), f"{SOURCE}/examples/dualtire-si.json"],
                          capture_output=True, text=True, cwd=away, env={**os.environ, "PYTHONPATH": str(packages[0])})
    assert used.returncode == 0, used.stderr
    version, szz = used.stdout.split()
    # The surface under a load carries its contact pressure, compressive.
    assert abs(float(szz) + 0.7) < 1e-5
    assert f"lamso5 {version}\n" == subprocess.run([program, "--version"], capture_output=True, text=True).stdout


def test_an_install_that_fails_part_way_leaves_the_prefix_as_it_was(tmp_path):
    prefix = tmp_path / "prefix"
    prefix.mkdir()
    # A file where the man pages' folder belongs: bin/ and lib/ come first.
    (prefix / "share").mkdir()
    (prefix / "share" / "man").write_text("in the way\n")
    before = tree(prefix)
    run = make_install(prefix)
    assert run.returncode != 0
    assert f"cannot create the folder {prefix}/share/man: a file of that name is in the way" in run.stderr
    assert f"nothing was installed under {prefix}" in run.stderr
    assert tree(prefix) == before


def test_a_prefix_below_a_file_is_refused_with_nothing_made(tmp_path):
    (tmp_path / "file").write_text("")
    run = make_install(tmp_path / "file" / "prefix")
    assert run.returncode != 0
    assert "cannot create" in run.stderr and "Choose a PREFIX you may write" in run.stderr
    assert tree(tmp_path) == ["file"]
