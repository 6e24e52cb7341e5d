# The folder layout check on small planted trees: a tree that keeps its
# folder table passes, and each kind of fault is reported with its file and
# line, so that a broken layout cannot pass unnoticed.
import pathlib
import subprocess
import sys

import pytest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layout.py"

# Three folders, bottom to top: model, engine (uses model), app (uses both).
TABLE = {"model": [], "engine": ["model"], "app": ["model", "engine"]}


def readme(table, graph=None):
    if graph is None:
        graph = {folder: uses for folder, uses in table.items()}
    rows = "\n".join(f"| `{folder}` | what {folder} holds | "
                     f"{', '.join(f'`{u}`' for u in uses) or 'nothing'} |" for folder, uses in table.items())
    lines = "\n".join(f"  {folder} --> {' & '.join(uses)}" for folder, uses in graph.items() if uses)
    return (f"# project\n\n<!-- folder table -->\n| folder | holds | may include |\n|---|---|---|\n{rows}\n\n"
            f"```mermaid\nflowchart BT\n{lines}\n```\n")


GOOD_FILES = {
    "src/model/records.h": "// The records.\n#pragma once\n#include <array>\n",
    "src/engine/engine.h": '// The engine.\n#pragma once\n#include "model/records.h"\n',
    "src/engine/engine.cpp": '#include "engine/engine.h"\n\n#include <vector>\n',
    "src/app/main.cpp": '#include "engine/engine.h"\n#include "model/records.h"\n',
    "src/model/CMakeLists.txt": "lamso5_library(model)\n",
    "src/engine/CMakeLists.txt": "# The engine.\nlamso5_library(engine DEPS model)\n",
    "src/app/CMakeLists.txt": "lamso5_library(app DEPS engine model EXCLUDE main.cpp)\n",
}


def make_tree(root, files=None, table=None, graph=None):
    table = TABLE if table is None else table
    (root / "README.md").write_text(readme(table, graph))
    for name, text in {**GOOD_FILES, **(files or {})}.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return root


def run_check(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout


def test_a_tree_that_keeps_its_table_passes(tmp_path):
    status, output = run_check(make_tree(tmp_path))
    assert status == 0, output
    assert "4 includes in 3 folders" in output


def test_an_upward_include_is_reported_with_file_and_line(tmp_path):
    planted = '// The records.\n#pragma once\n#include <array>\n#include "app/application.h"\n'
    status, output = run_check(make_tree(tmp_path, {"src/model/records.h": planted}))
    assert status == 1
    assert 'src/model/records.h:4: model may not include app ("app/application.h")' in output


@pytest.mark.parametrize("files, expected", [
    # A folder that skips a level of the table: app may not reach below model.
    ({"src/engine/extra.cpp": '#include "app/main.h"\n'}, "src/engine/extra.cpp:1: engine may not include app"),
    # Angle brackets do not hide an include of a source folder.
    ({"src/model/more.h": "#pragma once\n#include <engine/engine.h>\n"},
     "src/model/more.h:2: model may not include engine"),
    ({"src/tools/tool.cpp": '#include "model/records.h"\n'}, "src/tools: folder tools is not in the README's folder table"),
    ({"src/engine/other.cpp": '\n#include "gui/window.h"\n'},
     'src/engine/other.cpp:2: includes "gui/window.h" of folder gui, which is not in the README\'s folder table'),
    ({"src/engine/CMakeLists.txt": "lamso5_library(engine DEPS model app)\n"},
     "src/engine/CMakeLists.txt:1: DEPS names app, which engine may not use"),
    ({"src/app/CMakeLists.txt": "lamso5_library(app DEPS model)\n"},
     "src/app/CMakeLists.txt:1: app includes engine, but its DEPS do not reach engine"),
    ({"src/engine/CMakeLists.txt": "# engine\n\nlamso5_library(motor DEPS model)\n"},
     "src/engine/CMakeLists.txt:3: the library of folder engine is named motor"),
])
def test_each_fault_is_named_with_its_place(tmp_path, files, expected):
    status, output = run_check(make_tree(tmp_path, files))
    assert status == 1
    assert expected in output


def test_deps_reached_through_another_library_suffice(tmp_path):
    # app reaches model through engine, as CMake passes it on.
    status, output = run_check(make_tree(tmp_path, {"src/app/CMakeLists.txt": "lamso5_library(app DEPS engine)\n"}))
    assert status == 0, output


def test_an_allowed_edge_no_include_uses_is_reported(tmp_path):
    # app includes only the engine, so the table's app --> model is a line
    # of the graph no code draws.
    files = {"src/app/main.cpp": '#include "engine/engine.h"\n',
             "src/app/CMakeLists.txt": "lamso5_library(app DEPS engine EXCLUDE main.cpp)\n"}
    status, output = run_check(make_tree(tmp_path, files))
    assert status == 1
    assert "the folder table lets app include model, which no file of app does" in output
    assert "engine include model" not in output


def test_the_graph_must_draw_the_table(tmp_path):
    graph = {"engine": ["model"], "app": ["engine", "model"], "model": ["app"]}
    status, output = run_check(make_tree(tmp_path, graph=graph))
    assert status == 1
    assert "the folder graph draws model --> app, which the table does not allow" in output

    graph = {"engine": ["model"], "app": ["engine"]}
    status, output = run_check(make_tree(tmp_path, graph=graph))
    assert status == 1
    assert "the folder graph lacks app --> model, which the table allows" in output


def test_a_table_that_goes_round_is_refused(tmp_path):
    table = {"model": ["app"], "engine": ["model"], "app": ["model", "engine"]}
    status, output = run_check(make_tree(tmp_path, table=table))
    assert status == 1
    assert "the folder table goes round: model -> app -> model" in output


def test_a_readme_without_the_table_is_refused(tmp_path):
    make_tree(tmp_path)
    (tmp_path / "README.md").write_text("# project\n")
    status, output = run_check(tmp_path)
    assert status == 1
    assert "no folder table" in output
