#!/usr/bin/env python3
"""Fails when the #include lines between the source folders form a cycle, or
cross between the two programs, or lead from platform/ into a program."""

import re
import sys
from pathlib import Path

# Each folder is one library; a file in a folder below belongs to the first
# of these that holds it (platform/testing is part of platform).
FOLDERS = [
    "platform",
    "traffic/text",
    "traffic/stats",
    "traffic/log",
    "traffic/report",
    "traffic/prune",
    "traffic/frame",
    "vuvodad",
]
PROGRAMS = {"traffic", "vuvodad"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def folder_of(path):
    """The folder node of a path relative to the tree's root, or None."""
    for folder in sorted(FOLDERS, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def program_of(folder):
    return folder.split("/")[0] if folder.split("/")[0] in PROGRAMS else None


def read_edges(root):
    """{(from, to): first file that makes the edge} over every source file."""
    edges = {}
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            relative = file.relative_to(root).as_posix()
            if folder_of(relative) != folder:
                continue
            for included in INCLUDE.findall(file.read_text(errors="replace")):
                target = folder_of(included)
                if target is not None and target != folder:
                    edges.setdefault((folder, target), relative)
    return edges


def find_cycle(edges):
    """One cycle as a list of folders (first repeated at the end), or None."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, []).append(b)
    state = {}  # 1 on the current path, 2 done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, [])):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def problems(root):
    edges = read_edges(Path(root))
    found = []
    for (a, b), file in sorted(edges.items()):
        pa, pb = program_of(a), program_of(b)
        if a == "platform" and pb:
            found.append(f"platform includes {pb}: {file} -> {b}")
        elif pa and pb and pa != pb:
            found.append(f"{pa} includes {pb}: {file} -> {b}")
    cycle = find_cycle(edges)
    if cycle:
        steps = [f"{a} -> {b} ({edges[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        found.append("folder cycle: " + " -> ".join(cycle) + "\n  " + "\n  ".join(steps))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else Path(__file__).resolve().parent.parent
    found = problems(root)
    for problem in found:
        print(problem)
    if not found:
        print("folder graph has no cycle")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
