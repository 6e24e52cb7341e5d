"""pip's build of lamso5: CMake builds the extension module and the program
in Release, then they go where pip installs: the package into
site-packages, the program into the environment's bin/, LAMINS.DAT into
share/lamso5 (where the program looks, beside bin/) and the man page into
share/man/man1. CMAKE_ARGS adds options to CMake's configure step;
CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs. LAMSO5_CMAKE_BUILD names
a build tree already configured to build in instead of a new one (CI installs
from the Release tree its tests ran on, rather than compiling it all again)."""
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
BUILD_BASE = "build-wheel"
PROGRAM = f"{BUILD_BASE}/program/lamso5"


def version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(lamso5 VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        given = os.environ.get("LAMSO5_CMAKE_BUILD")
        build = pathlib.Path(given).resolve() if given else ROOT / BUILD_BASE / "cmake"
        if not given:
            configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                         "-DLAMSO5_TESTS=OFF", "-DLAMSO5_BENCH=OFF", f"-DPython3_EXECUTABLE={sys.executable}",
                         *shlex.split(os.environ.get("CMAKE_ARGS", ""))]
            subprocess.run(configure, check=True)
        elif not (build / "CMakeCache.txt").is_file():
            sys.exit(f"LAMSO5_CMAKE_BUILD={given} is not a configured CMake build tree")
        jobs = [] if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else ["-j", str(os.cpu_count() or 2)]
        subprocess.run(["cmake", "--build", str(build), "--target", "_lamso5", "lamso5", *jobs], check=True)
        module = next((build / "python" / "lamso5").glob("_lamso5*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(module, target)
        program = ROOT / PROGRAM
        program.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(build / "src" / "app" / "lamso5", program)


setup(
    version=version(),
    packages=["lamso5"],
    package_dir={"lamso5": "python/lamso5"},
    package_data={"lamso5": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("lamso5._lamso5", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    data_files=[("bin", [PROGRAM]), ("share/lamso5", ["examples/LAMINS.DAT"]),
                ("share/man/man1", ["docs/lamso5.1"])],
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
    zip_safe=False,
)
