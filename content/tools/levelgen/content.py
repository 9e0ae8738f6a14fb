"""Small helpers that write the engine's content JSON (engine/core/SceneLoader.h): objects,
components, materials, with numbers rounded so that the files stay small and stable."""
import json
import os
import re


def r(v, nd=2):
    """Rounds a number (or each number of a list) for the output."""
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    if isinstance(v, float):
        v = round(v, nd)
        if v == int(v):
            return int(v)
        return v
    return v


def obj(name, position=None, rotation=None, tag=None, layer=None, active=None, components=None,
        children=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None and any(abs(x) > 1e-9 for x in position):
        o["position"] = r(list(position))
    if rotation is not None and any(abs(x) > 1e-9 for x in rotation):
        o["rotation"] = r(list(rotation), 1)
    if scale is not None:
        o["scale"] = r(list(scale))
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def placed(template, name, position, rotation=None):
    """A copy of a template placed in a scene, renamed and moved."""
    o = {"template": template, "name": name, "position": r(list(position))}
    if rotation is not None and any(abs(x) > 1e-9 for x in rotation):
        o["rotation"] = r(list(rotation), 1)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    for k, v in fields.items():
        c[k] = r(v) if isinstance(v, (float, list, tuple)) and not _is_list_of_str(v) else v
    return c


def _is_list_of_str(v):
    return isinstance(v, (list, tuple)) and v and all(isinstance(x, (str, dict)) for x in v)


def mesh(mesh_name, size, material, shadows=True):
    c = comp("MeshRenderer", mesh=mesh_name, size=list(size), materials=["materials/" + material])
    if not shadows:
        c["castShadows"] = False
    return c


def mesh_collider(mesh_name, size, trigger=False):
    c = comp("MeshCollider", mesh=mesh_name, size=list(size))
    if trigger:
        c["isTrigger"] = True
    return c


def box_collider(size, center=None, trigger=False):
    c = comp("BoxCollider", size=list(size))
    if center is not None and any(abs(x) > 1e-9 for x in center):
        c["center"] = r(list(center))
    if trigger:
        c["isTrigger"] = True
    return c


def dumps(doc):
    """JSON with one line per field and short lists of numbers kept on one line."""
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    return re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


class Writer:
    """Writes files below the content folder and remembers what it wrote."""

    def __init__(self, content_root, dry_run=False):
        self.root = content_root
        self.dry_run = dry_run
        self.written = []

    def path(self, rel):
        return os.path.join(self.root, rel)

    def json(self, rel, doc):
        self.text(rel, dumps(doc) + "\n")

    def text(self, rel, text):
        self.written.append((rel, len(text.encode("utf-8"))))
        if self.dry_run:
            return
        p = self.path(rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
