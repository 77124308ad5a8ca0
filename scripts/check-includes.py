#!/usr/bin/env python3
"""Checks the include graph of the sources.

Fails when files include each other in a circle (a class's header and source
count as one node, so A.cpp -> B.h and B.cpp -> A.h is a circle), and when an
include points against the layers:

  - engine folders: math, base, net, platform, audio, scene, render, ui, spine,
    testing, then the engine's tests and benchmarks; a folder includes only
    itself and the folders before it, and nothing outside engine/;
  - Classes/ includes Classes/, engine/ and cipher/; tools/ and proj.*/ also
    Classes/; only tests include tests.

Usage: scripts/check-includes.py [--verbose]
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREES = ["engine", "Classes", "cipher", "proj.android", "proj.linux", "tools", "tests"]
SOURCE = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

ENGINE_LAYERS = ["math", "base", "net", "platform", "audio", "scene", "render", "ui", "spine", "testing"]
ENGINE_TOP = {"tests", "bench"}  # may include every engine folder and each other

# Which top folders a top folder may include.
ALLOWED = {
    "engine": {"engine"},
    "cipher": {"cipher"},
    "Classes": {"Classes", "engine", "cipher"},
    "proj.android": {"proj.android", "Classes", "engine", "cipher"},
    "proj.linux": {"proj.linux", "proj.android", "Classes", "engine", "cipher"},
    "tools": {"tools", "Classes", "engine", "cipher"},
    "tests": set(TREES),
}


def sources():
    for tree in TREES:
        for folder, dirs, files in os.walk(os.path.join(ROOT, tree)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def resolver(files):
    by_name = {}
    for f in files:
        by_name.setdefault(os.path.basename(f), []).append(f)
    known = set(files)

    def resolve(including, text):
        for base in (os.path.dirname(including), "", "Classes"):
            candidate = os.path.normpath(os.path.join(base, text))
            if candidate in known:
                return candidate
        # Include folders of a target (tests/support, tools/levelc, cipher):
        # the file whose path ends with the text, nearest to the includer.
        matches = [f for f in by_name.get(os.path.basename(text), []) if f.endswith(os.sep + text) or f == text]
        if not matches:
            return None
        return max(matches, key=lambda f: len(os.path.commonprefix([f, including])))

    return resolve


def unit(path):
    return os.path.splitext(path)[0]


def engine_folder(path):
    parts = path.split(os.sep)
    return parts[1] if parts[0] == "engine" and len(parts) > 2 else None


def layer_fault(source, target):
    top_s, top_t = source.split(os.sep)[0], target.split(os.sep)[0]
    if top_t not in ALLOWED[top_s]:
        return f"{top_s}/ may not include {top_t}/"
    if top_s == "engine" and top_t == "engine":
        a, b = engine_folder(source), engine_folder(target)
        if a == b or a is None or b is None:
            return None
        if a in ENGINE_TOP:
            return None
        if b in ENGINE_TOP:
            return f"engine/{a} may not include engine/{b}"
        if a not in ENGINE_LAYERS or b not in ENGINE_LAYERS:
            return f"engine/{a if a not in ENGINE_LAYERS else b} has no place in the layer order"
        if ENGINE_LAYERS.index(b) > ENGINE_LAYERS.index(a):
            return f"engine/{a} sits below engine/{b}"
    return None


def circles(graph):
    """Strongly connected components with more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    component.append(top)
                    if top == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def cycle_path(graph, component):
    """One circle through the component's first node, as a list of nodes."""
    members = set(component)
    start = component[0]
    paths = {start: [start]}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(graph.get(node, ())):
            if nxt == start:
                return paths[node] + [start]
            if nxt in members and nxt not in paths:
                paths[nxt] = paths[node] + [nxt]
                queue.append(nxt)
    return component


def main():
    verbose = "--verbose" in sys.argv[1:]
    files = list(sources())
    resolve = resolver(files)
    graph, arrows, faults, count = {}, {}, [], 0
    for f in files:
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        for included in INCLUDE.findall(text):
            target = resolve(f, included)
            if target is None:
                continue  # a system or generated header
            count += 1
            fault = layer_fault(f, target)
            if fault:
                faults.append(f"{f}: #include \"{included}\": {fault}")
            a, b = unit(f), unit(target)
            if a != b:
                graph.setdefault(a, set()).add(b)
                arrows.setdefault((a, b), f)
    found = circles(graph)
    for fault in faults:
        print("check-includes: layer: " + fault)
    for component in found:
        path = cycle_path(graph, component)
        steps = [f"{arrows[(path[i], path[i + 1])]} -> {path[i + 1]}" for i in range(len(path) - 1)]
        print("check-includes: circle: " + " | ".join(steps))
    if verbose:
        folders = {}
        for (a, b) in arrows:
            fa, fb = engine_folder(a + ".h"), engine_folder(b + ".h")
            if fa and fb and fa != fb:
                folders.setdefault(fa, set()).add(fb)
        for folder in ENGINE_LAYERS + sorted(ENGINE_TOP):
            if folder in folders:
                print(f"check-includes: engine/{folder} -> {', '.join(sorted(folders[folder]))}")
    print(f"check-includes: {len(files)} files, {count} includes, {len(found)} circles, {len(faults)} arrows against the layers")
    return 1 if faults or found else 0


if __name__ == "__main__":
    sys.exit(main())
