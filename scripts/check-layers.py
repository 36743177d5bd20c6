#!/usr/bin/env python3
"""Checks that the code keeps its layers (docs/ARCHITECTURE.md).

Every source folder belongs to a layer; a layer may use the layers it names below it, and
through them the layers those name. A file may include headers only from its own layer and
from the layers it may use, and a library (vantorell_library in a CMakeLists.txt) may link
only the libraries of those layers. A layer without Qt includes no Qt header and links no Qt
library; a layer with Qt Core alone includes and links nothing of Qt Gui or Qt Widgets.

Usage: check-layers.py [ROOT]   (ROOT: the source tree, by default the one this script is in)
Prints every include and link against the layer order as FILE:LINE: ..., then a summary;
exits 1 when there is any.
"""

import os
import re
import sys

# Layer: (what of Qt it may use, the layers right below it that it may use).
# Qt: "none", "core" (Qt Core), "widgets" (Qt Core, Gui and Widgets).
LAYERS = {
    "common": ("none", []),
    "platform": ("none", ["common"]),
    "platform/eventloop": ("core", ["platform"]),
    "platform/widgets": ("widgets", ["platform/eventloop"]),
    "transport": ("core", ["platform/eventloop"]),
    # The designer.
    "designer/model": ("none", ["platform"]),
    "designer/engineclient": ("core", ["designer/model", "platform/eventloop"]),
    "designer/settings": ("none", ["designer/model"]),
    "designer/editing/grid": ("none", ["common"]),
    "designer/editing/tree": ("none", []),
    "designer/editing": ("none", ["designer/editing/grid", "designer/editing/tree",
                                  "designer/settings", "designer/engineclient"]),
    "designer/editing/importmeasures": ("none", ["designer/editing"]),
    "designer/cubeserver": ("core", ["designer/editing/grid", "designer/settings",
                                     "designer/engineclient", "transport"]),
    "designer/ui/views": ("widgets", ["designer/editing/importmeasures", "platform/widgets"]),
    "designer/ui/mainwindow": ("widgets", ["designer/ui/views"]),
    "designer/ui/dialogs/cubeserver": ("widgets", ["designer/ui/mainwindow",
                                                   "designer/cubeserver"]),
    "designer/ui/dialogs/about": ("widgets", ["designer/ui/views"]),
    "designer/ui/dialogs/configuration": ("widgets", ["designer/ui/mainwindow"]),
    "designer/ui/dialogs/extractmodel": ("widgets", ["designer/ui/views"]),
    "designer/ui/dialogs/importmeasures": ("widgets", ["designer/ui/views"]),
    "designer/ui/dialogs/openlist": ("widgets", ["designer/ui/views"]),
    "designer/ui/dialogs/retrievecube": ("widgets", ["designer/ui/dialogs/cubeserver"]),
    "designer/ui/dialogs/sendmodel": ("widgets", ["designer/ui/dialogs/cubeserver"]),
    "designer/app": ("widgets", ["designer/ui/dialogs/about", "designer/ui/dialogs/configuration",
                                 "designer/ui/dialogs/extractmodel",
                                 "designer/ui/dialogs/importmeasures",
                                 "designer/ui/dialogs/openlist",
                                 "designer/ui/dialogs/retrievecube",
                                 "designer/ui/dialogs/sendmodel"]),
    # The engine.
    "engine/cipher": ("none", ["platform"]),
    "engine/update": ("core", ["transport"]),
    "engine": ("none", ["engine/cipher"]),
    "engine/window": ("widgets", ["engine", "engine/update", "platform/widgets"]),
}

# The folders of the program code; tests, benchmarks and fuzz targets may use every layer.
TOP_FOLDERS = ("common", "platform", "transport", "designer", "engine")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
LIBRARY_CALL = re.compile(r"vantorell_library\s*\(")
QT_TARGET = re.compile(r"Qt6?::(\w+)")  # Qt6::Core, or the versionless Qt::Core
# Libraries from outside the tree that any layer may link.
OUTSIDE_TARGETS = {"Threads::Threads", "OpenSSL::Crypto", "PkgConfig::XCB"}
QT_MODULE_OF_HEADER_CACHE = {}
QT_INCLUDE_ROOTS = ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6"]


def allowed_layers(layer, seen=None):
    """The layer and every layer it may use, directly or through others."""
    seen = set() if seen is None else seen
    if layer in seen:
        return seen
    seen.add(layer)
    for below in LAYERS[layer][1]:
        allowed_layers(below, seen)
    return seen


def layer_of(path):
    """The layer of a file or folder below the root: the longest layer folder holding it."""
    folder = os.path.dirname(path) if os.path.splitext(path)[1] else path
    while folder:
        if folder in LAYERS:
            return folder
        folder = os.path.dirname(folder)
    return None


def qt_module(header):
    """QtCore, QtGui, QtWidgets, ... for a Qt header, by where it is installed."""
    if header in QT_MODULE_OF_HEADER_CACHE:
        return QT_MODULE_OF_HEADER_CACHE[header]
    module = None
    if "/" in header:
        module = header.split("/")[0]
    else:
        for root in QT_INCLUDE_ROOTS:
            if not os.path.isdir(root):
                continue
            for candidate in ("QtCore", "QtGui", "QtWidgets", "QtTest"):
                if os.path.exists(os.path.join(root, candidate, header)):
                    module = candidate
                    break
            if module:
                break
        if module is None and header.startswith("Q"):
            module = "QtWidgets"  # unknown: judged as the widest
    QT_MODULE_OF_HEADER_CACHE[header] = module
    return module


def qt_allowed(level, module):
    if level == "none":
        return False
    if level == "core":
        return module == "QtCore"
    return True


def check_includes(root, faults):
    """Checks every include of the program code; returns how many were checked."""
    checked = 0
    for top in TOP_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                layer = layer_of(path)
                if layer is None:
                    faults.append(f"{path}:1: the folder {os.path.dirname(path)} has no layer")
                    continue
                level, _ = LAYERS[layer]
                allowed = allowed_layers(layer)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        bracket, header = m.groups()
                        if bracket == '"' and header.split("/")[0] in TOP_FOLDERS:
                            checked += 1
                            target = layer_of(header)
                            if target is None:
                                faults.append(f"{path}:{number}: includes {header}, "
                                              f"which lies in no layer")
                            elif target not in allowed:
                                faults.append(f"{path}:{number}: includes {header} ({target}), "
                                              f"which {layer} may not use")
                        elif bracket == "<" and header.startswith("Q"):
                            checked += 1
                            module = qt_module(header)
                            if not qt_allowed(level, module):
                                faults.append(f"{path}:{number}: includes <{header}> ({module}), "
                                              f"which {layer} may not use (Qt: {level})")
    return checked


def library_calls(text):
    """(line, name, subfolders, linked names) of every vantorell_library(...) call in a
    CMakeLists.txt."""
    calls = []
    for m in LIBRARY_CALL.finditer(text):
        depth, end = 1, m.end()
        while depth and end < len(text):
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        words = re.sub(r"#[^\n]*", "", text[m.end():end - 1]).split()
        line = text.count("\n", 0, m.start()) + 1
        lists, current = {}, None
        for word in words[1:]:
            if word in ("SUBFOLDERS", "EXCLUDE", "LINK"):
                current = lists.setdefault(word, [])
            elif current is not None:
                current.append(word)
        calls.append((line, words[0], lists.get("SUBFOLDERS", []), lists.get("LINK", [])))
    return calls


def layers_in(folder, subfolders):
    """The layers a library made of `folder` and its `subfolders` holds."""
    held = {folder} if folder in LAYERS else set()
    for sub in subfolders:
        below = f"{folder}/{sub}"
        held |= {layer for layer in LAYERS if layer == below or layer.startswith(below + "/")}
        if below not in LAYERS and layer_of(below):
            held.add(layer_of(below))
    return held


QT_ORDER = {"none": 0, "core": 1, "widgets": 2}


def check_links(root, faults):
    """Checks what each layer's library links; returns how many links were checked."""
    libraries = {}  # name -> (layers held, file, line, linked)
    for top in TOP_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root)
            with open(os.path.join(root, path), encoding="utf-8") as f:
                text = f.read()
            for line, name, subfolders, linked in library_calls(text):
                held = layers_in(os.path.dirname(path), subfolders)
                libraries[name] = (held, path, line, linked)
    checked = 0
    for name, (held, path, line, linked) in sorted(libraries.items()):
        if not held:
            faults.append(f"{path}:{line}: the library {name} holds no layer")
            continue
        level = max((LAYERS[layer][0] for layer in held), key=QT_ORDER.get)
        allowed = set().union(*(allowed_layers(layer) for layer in held))
        for target in linked:
            checked += 1
            qt = QT_TARGET.fullmatch(target)
            if qt:
                if not qt_allowed(level, "Qt" + qt.group(1)):
                    faults.append(f"{path}:{line}: {name} links {target}, which its layers may "
                                  f"not use (Qt: {level})")
            elif target in libraries:
                beyond = sorted(libraries[target][0] - allowed)
                if beyond:
                    faults.append(f"{path}:{line}: {name} links {target}, whose layers "
                                  f"{', '.join(beyond)} {name} may not use")
            elif target not in OUTSIDE_TARGETS:
                faults.append(f"{path}:{line}: {name} links {target}, which the check does "
                              f"not know: a library of the tree or one it lists as outside")
    return checked


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                           else os.path.join(os.path.dirname(__file__), ".."))
    unknown = [layer for layer, (_, below) in LAYERS.items() for b in below if b not in LAYERS]
    if unknown:
        sys.exit(f"check-layers.py: the table names layers it does not hold: {unknown}")
    faults = []
    includes = check_includes(root, faults)
    links = check_links(root, faults)
    for fault in faults:
        print(fault)
    print(f"layers: {includes} includes and {links} links checked, "
          f"{len(faults)} against the layer order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
