"""The package's type information: py.typed and the extension module's stub
beside it, the stub naming what the built module holds with the parameters
its functions take, and the version the program and CMake give."""
import ast
import inspect
import pathlib
import os
import re
import subprocess

import lamso5
from lamso5 import _lamso5

PACKAGE = pathlib.Path(lamso5.__file__).parent
SOURCE = pathlib.Path(__file__).resolve().parents[2]
STUB = ast.parse((PACKAGE / "_lamso5.pyi").read_text())


def stub_definitions(body):
    """Names defined at one level of the stub: functions with their
    parameter names, classes with their members, annotated attributes."""
    out = {}
    for node in body:
        if isinstance(node, ast.FunctionDef):
            out[node.name] = [a.arg for a in node.args.args if a.arg != "self"]
        elif isinstance(node, ast.ClassDef):
            out[node.name] = stub_definitions(node.body)
        elif isinstance(node, ast.AnnAssign):
            out[node.target.id] = None
    return out


def public_names(obj):
    return {name for name in vars(obj) if not name.startswith("_")}


def parameters(function):
    """The parameter names of a pybind11 function, from the signature line
    pybind11 writes at the head of its docstring."""
    signature = function.__doc__.splitlines()[0]
    inside = re.match(r"\w+\((.*)\) ->", signature).group(1)
    return [p.split(":")[0].strip() for p in inside.split(", ") if p and p.split(":")[0].strip() != "self"]


def test_the_package_says_it_is_typed():
    assert (PACKAGE / "py.typed").is_file()


def test_the_stub_names_what_the_module_holds_with_its_parameters():
    stub = stub_definitions(STUB.body)
    assert public_names(_lamso5) | {"__version__"} == set(stub)
    for name, members in stub.items():
        runtime = getattr(_lamso5, name)
        if inspect.isclass(runtime):
            assert public_names(runtime) == {m for m in members if not m.startswith("_")}, name
            for member, params in members.items():
                function = getattr(runtime, member)
                if params is not None and not isinstance(vars(runtime).get(member), property) \
                        and not member.startswith("__"):
                    assert parameters(function) == params, f"{name}.{member}"
        elif callable(runtime):
            assert parameters(runtime) == members, name


def test_the_version_is_the_programs_and_the_projects():
    program = subprocess.run([os.environ["LAMSO5_BINARY"], "--version"], capture_output=True, text=True, check=True)
    assert program.stdout == f"lamso5 {lamso5.__version__}\n"
    project = re.search(r"project\(lamso5 VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text()).group(1)
    assert lamso5.__version__ == project
