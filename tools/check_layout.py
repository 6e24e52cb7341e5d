#!/usr/bin/env python3
"""The folder layout check: every #include of one folder of src/ in another,
and every DEPS list of a folder's CMakeLists.txt, must be allowed by the
folder table in the README; the README's folder graph must draw that same
table, the table must point one way (no cycles), and it may allow only
what some include uses.

usage: check_layout.py [ROOT]   (ROOT: the repository, default the current folder)

Prints one line per fault ("src/model/x.h:3: model may not include app ...")
and exits 1 when there is any, else prints a summary and exits 0.
"""

import pathlib
import re
import sys

TABLE_MARK = "<!-- folder table -->"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
NAME = re.compile(r"`([a-z_][a-z0-9_]*)`")
GRAPH_LINE = re.compile(r"^\s*([a-z_][a-z0-9_]*)\s*(?:-->\s*(.*?))?\s*$")
LIBRARY = re.compile(r"lamso5_library\s*\(([^)]*)\)", re.S)


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, where, text):
        self.lines.append(f"{where}: {text}")


def read_table(readme, faults):
    """The folder table: {folder: set of folders it may include}, in order."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index(TABLE_MARK) + 1
    except ValueError:
        faults.add(readme.name, f"no folder table (a table after the line {TABLE_MARK})")
        return {}
    table = {}
    for number, line in enumerate(lines[start:], start + 1):
        if not line.startswith("|"):
            if table:
                break
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 3 or set(cells[0]) <= set("-: "):
            continue
        folder = NAME.fullmatch(cells[0])
        if not folder:
            continue  # the heading row
        folder = folder.group(1)
        if folder in table:
            faults.add(f"{readme.name}:{number}", f"folder {folder} is in the table twice")
        table[folder] = set(NAME.findall(cells[-1]))
    for folder, uses in table.items():
        for used in sorted(uses - table.keys()):
            faults.add(readme.name, f"{folder} may include {used}, which is not in the folder table")
    return table


def read_graph(readme, faults):
    """The edges of the README's mermaid folder graph ("a --> b & c")."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    edges, inside, found = set(), False, False
    for line in lines:
        if line.strip() == "```mermaid":
            inside, found = True, True
            continue
        if inside and line.strip() == "```":
            break
        if not inside or line.strip().startswith(("flowchart", "graph", "%%")) or not line.strip():
            continue
        match = GRAPH_LINE.match(line)
        if not match:
            faults.add(readme.name, f"folder graph line not understood: {line.strip()}")
            continue
        for target in filter(None, (t.strip() for t in (match.group(2) or "").split("&"))):
            edges.add((match.group(1), target))
    if not found:
        faults.add(readme.name, "no folder graph (a ```mermaid block)")
    return edges


def check_graph_draws_table(table, edges, faults):
    table_edges = {(folder, used) for folder, uses in table.items() for used in uses}
    for folder, used in sorted(table_edges - edges):
        faults.add("README.md", f"the folder graph lacks {folder} --> {used}, which the table allows")
    for folder, used in sorted(edges - table_edges):
        faults.add("README.md", f"the folder graph draws {folder} --> {used}, which the table does not allow")


def check_one_way(table, faults):
    """Reports the cycles of the table, each as a path."""
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for used in sorted(table.get(folder, ())):
            if state.get(used) == "open":
                cycle = path[path.index(used):] + [used]
                faults.add("README.md", "the folder table goes round: " + " -> ".join(cycle))
            elif used not in state:
                visit(used, path + [used])
        state[folder] = "done"

    for folder in table:
        if folder not in state:
            visit(folder, [folder])


def source_files(folder):
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)


def check_includes(root, src, table, faults):
    """Returns {folder: set of other folders its files include} and the count."""
    included, count = {}, 0
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        name = folder.name
        if not any(p.is_file() for p in folder.rglob("*")):
            continue  # an empty folder left behind by a move
        if name not in table:
            faults.add(folder.relative_to(root).as_posix(), f"folder {name} is not in the README's folder table")
            continue
        uses = included.setdefault(name, set())
        for path in source_files(folder):
            shown = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(2):
                    continue
                target = match.group(2).split("/", 1)[0]
                if match.group(1) == "<" and target not in table and not (src / target).is_dir():
                    continue  # a system or library header
                count += 1
                if target == name:
                    continue
                if target not in table:
                    faults.add(f"{shown}:{number}", f'includes "{match.group(2)}" of folder {target}, '
                               "which is not in the README's folder table")
                elif target not in table[name]:
                    faults.add(f"{shown}:{number}", f'{name} may not include {target} ("{match.group(2)}"); '
                               f"{name} may include: {', '.join(sorted(table[name])) or 'nothing'}")
                uses.add(target)
    return included, count


def check_edges_used(table, included, faults):
    """Every edge of the table must be one some file of the folder uses."""
    for folder, uses in table.items():
        if folder not in included:
            continue  # a folder with no files yet
        for used in sorted(uses - included[folder]):
            faults.add("README.md", f"the folder table lets {folder} include {used}, "
                       f"which no file of {folder} does; take it out of the row and the graph")


def library_deps(cmake):
    """(name, DEPS, line) of the lamso5_library call in a CMakeLists.txt, or None."""
    text = cmake.read_text(encoding="utf-8")
    text_without_comments = re.sub(r"#[^\n]*", "", text)
    match = LIBRARY.search(text_without_comments)
    if not match:
        return None
    words = match.group(1).split()
    line = text_without_comments[:match.start()].count("\n") + 1
    deps, section = [], None
    for word in words[1:]:
        if word in ("DEPS", "EXCLUDE"):
            section = word
        elif section == "DEPS":
            deps.append(word)
    return words[0], deps, line


def check_cmake(root, src, table, included, faults):
    """DEPS must be allowed, and must reach every folder that is included."""
    deps_of = {}
    for folder in sorted(p for p in src.iterdir() if p.is_dir() and p.name in table):
        cmake = folder / "CMakeLists.txt"
        if not cmake.is_file():
            continue
        found = library_deps(cmake)
        shown = cmake.relative_to(root).as_posix()
        if not found:
            continue
        name, deps, line = found
        if name != folder.name:
            faults.add(f"{shown}:{line}", f"the library of folder {folder.name} is named {name}")
        for dep in deps:
            if dep not in table:
                faults.add(f"{shown}:{line}", f"DEPS names {dep}, which is not in the README's folder table")
            elif dep not in table[folder.name]:
                faults.add(f"{shown}:{line}", f"DEPS names {dep}, which {folder.name} may not use")
        deps_of[folder.name] = (set(deps), shown, line)

    def reach(folder, seen):
        for dep in deps_of.get(folder, (set(),))[0]:
            if dep not in seen:
                seen.add(dep)
                reach(dep, seen)
        return seen

    for folder, (deps, shown, line) in deps_of.items():
        reached = reach(folder, set())
        for target in sorted(included.get(folder, set()) - reached):
            if target in deps_of:  # a folder with no library of its own is reached through src/
                faults.add(f"{shown}:{line}", f"{folder} includes {target}, but its DEPS do not reach {target}")


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    faults = Faults()
    readme, src = root / "README.md", root / "src"
    if not readme.is_file() or not src.is_dir():
        print(f"{root}: no README.md or src/ here")
        return 2
    table = read_table(readme, faults)
    check_graph_draws_table(table, read_graph(readme, faults), faults)
    check_one_way(table, faults)
    included, count = check_includes(root, src, table, faults)
    check_edges_used(table, included, faults)
    check_cmake(root, src, table, included, faults)
    for line in faults.lines:
        print(line)
    if faults.lines:
        print(f"layout check: {len(faults.lines)} fault(s)")
        return 1
    print(f"layout check: {count} includes in {len(included)} folders follow the README's folder table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
