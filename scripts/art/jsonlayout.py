"""The layout of the movie's JSON files: a value stays on one line while it fits in 119 columns
(with its key and indentation); otherwise its members go one to a line, indented by two spaces."""

import json

WIDTH = 119


def _compact(value):
    return json.dumps(value, ensure_ascii=False)


def _layout(value, indent, lead):
    text = _compact(value)
    if not isinstance(value, (dict, list)) or indent + lead + len(text) + 1 <= WIDTH:
        return text
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        lines = []
        for key, member in value.items():
            k = _compact(key) + ": "
            lines.append(pad + k + _layout(member, indent + 2, len(k)))
        return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"
    lines = [pad + _layout(member, indent + 2, 0) for member in value]
    return "[\n" + ",\n".join(lines) + "\n" + " " * indent + "]"


def dump(document):
    return _layout(document, 0, 0) + "\n"
