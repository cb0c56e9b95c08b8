"""Checks that every #include points down the layers, as the folders draw them:

    runtime  -> runtime
    game     -> game, runtime
    content  -> content, runtime
    render   -> render, runtime
    app, tests, bench -> everything

    python3 scripts/layers/check_layers.py [ROOT]

Every library is built with the whole tree on its include path, so the compiler would take a wrong
arrow (runtime including game, render including content) without a word; a test runs this instead.
An include is resolved as the compiler would: beside the including file first, then from the root.
Standard library only. Prints one line per wrong include ("file:line: runtime includes game/...")
and exits with 1 if there is any.
"""

import os
import re
import sys

# Which folders each folder's files may include. A folder not listed here is not checked.
ALLOWED = {
    "runtime": {"runtime"},
    "game": {"game", "runtime"},
    "content": {"content", "runtime"},
    "render": {"render", "runtime"},
}
LAYERS = {"runtime", "game", "content", "render", "app"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(root, path):
    """The top folder of `path` under `root`, or None outside the layers."""
    relative = os.path.relpath(path, root)
    top = relative.split(os.sep, 1)[0]
    return top if top in LAYERS else None


def resolve(root, including, target, quoted):
    """The file an include names, or None for a header from outside the tree."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including), target))
    candidates.append(os.path.join(root, target))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def wrong_includes(root):
    """(file, line number, layer, included path) for every include that points the wrong way."""
    root = os.path.abspath(root)
    found = []
    for layer, allowed in sorted(ALLOWED.items()):
        folder = os.path.join(root, layer)
        for directory, subdirectories, files in os.walk(folder):
            subdirectories.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(root, path, match.group(2), match.group(1) == '"')
                        target_layer = target and layer_of(root, target)
                        if target_layer and target_layer not in allowed:
                            found.append((os.path.relpath(path, root), number, layer,
                                          os.path.relpath(target, root)))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    wrong = wrong_includes(root)
    for path, number, layer, target in wrong:
        print(f"{path}:{number}: {layer} includes {target} (it may include only "
              f"{', '.join(sorted(ALLOWED[layer]))})")
    if wrong:
        print(f"{len(wrong)} include(s) against the layers; move the code, or hand the lower layer what it "
              f"needs through the runtime's definitions")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
