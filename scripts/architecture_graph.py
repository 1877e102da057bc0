#!/usr/bin/env python3
"""Merges the target graphs CMake writes for several configurations (--graphviz) into one
drawing: each target once, marked with the builds that make it, inside a box for the folder
that builds it. Reads .dot files named after their configuration; writes dot to stdout."""
import re
import sys
from pathlib import Path

# The folder of each target, and what the folder is; a target not listed goes to "other".
FOLDERS = [
    ("core", "core/: the portable core, free of windows.h",
     {"tamzo_core"}),
    ("player", "player/: the Windows player",
     {"tamzo_win", "tamzo", "tamzo_resources"}),
    ("web", "web/: the page",
     {"tamzo_web_glue", "tamzo_web_core"}),
    ("pack_lib", "pack/lib: the authoring library",
     {"tamzo_pack_lib"}),
    ("pack_cli", "pack/cli: the command line",
     {"tamzo-pack"}),
    ("studio", "studio/: the quiz editor",
     {"tamzo_studio_core"}),
]
BUILD_NAMES = {"native": "Linux", "win32": "i686 Windows", "wasm": "WebAssembly"}

node_re = re.compile(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+) \];')
edge_re = re.compile(r'"(node\d+)" -> "(node\d+)"(?: \[ style = (\w+) \])?')


def read_graph(path):
    text = Path(path).read_text()
    text = text[text.index("}") + 1:]  # past CMake's legend
    names, shapes, edges = {}, {}, set()
    for node, label, shape in node_re.findall(text):
        names[node] = label
        shapes[label] = shape
    for a, b, style in edge_re.findall(text):
        edges.add((names[a], names[b], style or "solid"))
    return shapes, edges


def main(paths):
    shapes, edges, builds = {}, set(), {}
    for path in paths:
        build = BUILD_NAMES.get(Path(path).stem, Path(path).stem)
        s, e = read_graph(path)
        shapes.update(s)
        edges |= e
        for target in s:
            builds.setdefault(target, []).append(build)
    ids = {target: f"t{i}" for i, target in enumerate(sorted(shapes))}
    out = ['digraph tamzo {', '  rankdir=BT; newrank=true; node [fontname="Helvetica", fontsize=11];',
           '  edge [color="#555555"];']
    placed = set()
    for key, title, members in FOLDERS:
        inside = sorted(t for t in shapes if t in members)
        if not inside:
            continue
        out.append(f'  subgraph cluster_{key} {{ label="{title}"; fontname="Helvetica"; fontsize=12; '
                   'style=rounded; color="#888888"; labelloc=t;')
        for target in inside:
            out.append(f'    {ids[target]} [label="{target}\\n({", ".join(builds[target])})", shape={shapes[target]}];')
            placed.add(target)
        out.append('  }')
    for target in sorted(set(shapes) - placed):
        out.append(f'  {ids[target]} [label="{target}\\n({", ".join(builds[target])})", shape={shapes[target]}];')
    for a, b, style in sorted(edges):
        out.append(f'  {ids[a]} -> {ids[b]} [style={style}];')
    out.append('}')
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
