"""Writing content JSON the way every generator here does: one field a line, short lists
of numbers kept on one line, UTF-8, a final newline. Paths are relative to content/."""
import json
import os
import re

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def dumps(doc):
    """JSON with one line per object field and short lists of numbers on one line."""
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    return re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)


def write_json(rel, doc):
    """Writes `doc` to content/`rel`, making folders as needed."""
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(doc))
        f.write("\n")
