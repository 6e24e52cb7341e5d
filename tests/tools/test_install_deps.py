"""tools/install-deps on planted systems: stand-ins for dpkg-query, apt-get
and id on PATH say which packages are there and who runs it."""
import os
import pathlib
import shutil
import subprocess

import pytest

SCRIPT = pathlib.Path(os.environ["LAMSO5_SOURCE"]) / "tools" / "install-deps"
BASE = ["cmake", "g++", "make", "libceres-dev", "libhwy-dev", "python3-dev", "pybind11-dev",
        "libgtest-dev", "python3-pytest", "python3-venv", "python3-pip", "python3-setuptools"]


def planted(tmp_path, installed, uid, apt_fails=False, debian=True):
    """A PATH holding bash and the stand-ins; apt-get's calls go to a log."""
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for tool in ("bash", "sed"):
        (bin_dir / tool).symlink_to(shutil.which(tool))
    stubs = {"id": f'echo {uid}'}
    if debian:
        listed = " ".join(installed)
        stubs["dpkg-query"] = (f'for p in {listed}; do [ "$p" = "${{@: -1}}" ] && '
                               'printf "install ok installed" && exit 0; done; exit 1')
        stubs["apt-get"] = f'echo "$*" >> {tmp_path}/apt.log; exit {1 if apt_fails else 0}'
    for name, body in stubs.items():
        path = bin_dir / name
        path.write_text("#!/bin/bash\n" + body + "\n")
        path.chmod(0o755)
    return {"PATH": str(bin_dir)}


def every_package():
    """The script's own lists, read from the text, so a package added there is
    planted as installed here too."""
    text = SCRIPT.read_text()
    block = text[text.index("packages=(") + len("packages=("):text.index(")\nci_packages")]
    ci = text[text.index("ci_packages=(") + len("ci_packages=("):].split(")")[0]
    return block.split(), ci.split()


def run(env, *args):
    return subprocess.run([str(SCRIPT), *args], env=env, capture_output=True, text=True, timeout=60)


@pytest.mark.parametrize("uid, missing, args, status, says, apt_calls", [
    # Everything there: silent, for root and others alike.
    (1000, [], [], 0, "", None),
    (0, [], [], 0, "", None),
    # Not root: the one command, nothing installed, status 2.
    (1000, ["libceres-dev", "python3-venv"], [], 2,
     "sudo sh -c 'apt-get update && apt-get install -y libceres-dev python3-venv'", None),
    # Root: installed, the lists updated first.
    (0, ["libceres-dev", "python3-venv"], [], 0, "installing libceres-dev python3-venv",
     "update\ninstall -y libceres-dev python3-venv\n"),
    # The fuzzing compiler only for CI.
    (1000, ["clang-14"], [], 0, "", None),
    (1000, ["clang-14"], ["--ci"], 2, "apt-get install -y clang-14'", None),
])
def test_missing_packages_are_installed_or_named(tmp_path, uid, missing, args, status, says, apt_calls):
    base, ci = every_package()
    assert set(BASE) <= set(base) and "clang-14" in ci
    env = planted(tmp_path, [p for p in base + ci if p not in missing], uid)
    result = run(env, *args)
    assert result.returncode == status, result.stderr
    assert says in result.stderr
    if not says:
        assert result.stderr == ""
    log = tmp_path / "apt.log"
    assert (log.read_text() if log.exists() else None) == apt_calls


def test_a_failing_apt_get_is_named_with_status_1(tmp_path):
    base, ci = every_package()
    env = planted(tmp_path, [p for p in base if p != "cmake"], 0, apt_fails=True)
    result = run(env)
    assert result.returncode == 1
    assert "apt-get could not install cmake" in result.stderr


def test_elsewhere_the_packages_are_named_and_the_build_goes_on(tmp_path):
    env = planted(tmp_path, [], 1000, debian=False)
    result = run(env)
    assert result.returncode == 0
    assert "not a Debian or Ubuntu system" in result.stderr
    assert "libceres-dev" in result.stderr and "python3-dev" in result.stderr


def test_an_unknown_option_is_refused_with_the_one_it_takes(tmp_path):
    result = run(planted(tmp_path, [], 1000), "--fuzz")
    assert result.returncode == 2
    assert "unknown option '--fuzz'; use --ci" in result.stderr
