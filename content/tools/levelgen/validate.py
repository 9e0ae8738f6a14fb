"""Checks a generated document the way the engine's loader will read it, so that a
mistake stops the generator with a message instead of a level that does not load:
registered component types, known fields and operations, templates, materials and
meshes that exist, unique object names among siblings, and object paths that resolve."""
import copy
import json
import os

MESHES = {"plane", "box", "crate", "wedge", "cylinder", "cone", "sphere", "torus", "buoy", "hull"}
LAYERS = {"Default": 0, "TransparentFX": 1, "Ignore Raycast": 2, "UI": 5, "IgnoreCollision": 8, "Water": 10}

# Fields whose values are content paths of objects, by component type.
PATH_FIELDS = {
    "WaypointCircuit": {"waypointList"},
    "RaceManager": {"spawnpointContainer", "pathContainer", "checkpointContainer", "CashUIPanel", "CashText",
                    "CheckPointsObj"},
    "EasyDifficultyTrigger": {"EasyDifficultyObj", "MediumDifficultyObj"},
}
# Fields whose values are asset paths: (kind, folder prefix the loader adds).
ASSET_FIELDS = {
    ("RaceManager", "playerCar"): "template",
    ("RaceManager", "opponentCars"): "template",
    ("RaceManager", "racerNames"): "text",
}


class ContentError(Exception):
    pass


class Validator:
    def __init__(self, content_root, registry, templates, materials):
        self.root = content_root
        self.reg = registry
        self.templates = templates    # path -> doc written by this run
        self.materials = materials    # names written by this run
        self.extra_path_fields = {}

    def add_path_fields(self, type_name, names):
        self.extra_path_fields.setdefault(type_name, set()).update(names)

    # ---- lookups ---------------------------------------------------------------------

    def template(self, path, where):
        if path in self.templates:
            return self.templates[path]
        f = os.path.join(self.root, "templates", path + ".json")
        if not os.path.exists(f):
            raise ContentError(f"{where}: no template '{path}' (content/templates/{path}.json)")
        with open(f, encoding="utf-8") as fh:
            return json.load(fh)

    def check_asset(self, kind, path, where):
        if kind == "template":
            self.template(path, where)
        elif kind == "text":
            if not os.path.exists(os.path.join(self.root, path + ".txt")):
                raise ContentError(f"{where}: no text asset '{path}' (content/{path}.txt)")
        elif kind == "material":
            name = path[len("materials/"):] if path.startswith("materials/") else None
            if name is None or (name not in self.materials
                                and not os.path.exists(os.path.join(self.root, path + ".json"))):
                raise ContentError(f"{where}: no material '{path}'")

    # ---- expansion -------------------------------------------------------------------

    def expand(self, o, where, depth=0):
        """The object with its template copied in (keys beside "template" adjust it)."""
        if depth > 32:
            raise ContentError(f"{where}: templates nested too deeply")
        if "template" in o:
            base = copy.deepcopy(self.template(o["template"], where))
            base = self.expand(base, f"{where} ({o['template']})", depth + 1)
            base["_template_root"] = True
            for k, v in o.items():
                if k == "template":
                    continue
                if k == "components":
                    base.setdefault("components", []).extend(v)
                    base.setdefault("_scene_components", []).extend(id(c) for c in v)
                elif k == "children":
                    base.setdefault("children", []).extend(self.expand(c, where, depth + 1) for c in v)
                else:
                    base[k] = v
            return base
        out = dict(o)
        if "children" in o:
            out["children"] = [self.expand(c, f"{where}/{c.get('name', c.get('template', '?'))}", depth + 1)
                               for c in o["children"]]
        return out

    # ---- checks ------------------------------------------------------------------------

    def check_scene(self, doc, file):
        roots = [self.expand(o, f"{file}: {o.get('name', o.get('template'))}") for o in doc["objects"]]
        self._unique(roots, file)
        for o in roots:
            self._check(o, file, o["name"], scene_roots=roots, template_root=o if o.get("_template_root") else None)
        return roots

    def check_template(self, doc, path):
        root = self.expand(doc, f"template {path}")
        self._check(root, f"templates/{path}.json", root["name"], scene_roots=None, template_root=root)
        return root

    def _unique(self, objs, where):
        names = [o.get("name") for o in objs]
        for n in names:
            if names.count(n) > 1:
                raise ContentError(f"{where}: two objects named '{n}' side by side; paths would find only the first")

    def _check(self, o, file, path, scene_roots, template_root):
        where = f"{file}: {path}"
        if not isinstance(o.get("name"), str):
            raise ContentError(f"{where}: every object needs a name")
        if "/" in o["name"]:
            raise ContentError(f"{where}: a name may not hold '/'")
        layer = o.get("layer")
        if layer is not None and not (layer in LAYERS or (isinstance(layer, int) and 0 <= layer <= 31)):
            raise ContentError(f"{where}: unknown layer {layer!r}")
        scene_comp_ids = set(o.get("_scene_components", []))
        for c in o.get("components", []):
            t = c.get("type")
            if t not in self.reg:
                raise ContentError(f"{where}: component type '{t}' is not registered")
            for field, value in c.items():
                if field in ("type", "enabled"):
                    continue
                known = self.reg.known_field(t, field)
                if known is False:
                    raise ContentError(f"{where}: {t} has no field '{field}' (fields: {', '.join(self.reg.fields(t))})")
                # Paths of components added by the scene beside a template start at the
                # scene root; inside a template they start at the template's root.
                ctx_root = None if id(c) in scene_comp_ids else template_root
                self._check_value(t, field, value, where, o, ctx_root, scene_roots)
            if t in ("MeshRenderer", "MeshCollider"):
                m = c.get("mesh", "box" if t == "MeshRenderer" else "plane")
                if m not in MESHES:
                    raise ContentError(f"{where}: unknown mesh '{m}' (meshes: {', '.join(sorted(MESHES))})")
            if t == "MeshRenderer":
                for mat in c.get("materials", []):
                    self.check_asset("material", mat, where)
        kids = o.get("children", [])
        self._unique(kids, where)
        for k in kids:
            root = k if k.get("_template_root") else template_root
            self._check(k, file, f"{path}/{k['name']}", scene_roots, root)

    def _resolve(self, p, holder, template_root, scene_roots):
        if p == ".":
            return holder
        if p == "~":
            return template_root
        parts = p.split("/")
        if template_root is not None:
            node, rest = template_root, parts
        else:
            node = next((r for r in scene_roots or [] if r["name"] == parts[0]), None)
            rest = parts[1:]
        for part in rest:
            if node is None:
                return None
            node = next((c for c in node.get("children", []) if c["name"] == part), None)
        return node

    def _check_value(self, t, field, value, where, holder, template_root, scene_roots):
        paths = PATH_FIELDS.get(t, set()) | self.extra_path_fields.get(t, set())
        if field in paths:
            for p in (value if isinstance(value, list) else [value]):
                if p is None:
                    continue
                if self._resolve(p, holder, template_root, scene_roots) is None:
                    raise ContentError(f"{where}: {t}.{field}: no object at path '{p}'")
        kind = ASSET_FIELDS.get((t, field))
        if kind:
            for p in (value if isinstance(value, list) else [value]):
                if p is not None:
                    self.check_asset(kind, p, f"{where}: {t}.{field}")
        if t == "Button" and field == "onClick":
            for b in value:
                target = self._resolve(b["target"], holder, template_root, scene_roots)
                if target is None:
                    raise ContentError(f"{where}: button binding: no object at '{b['target']}'")
                types = [c.get("type") for c in target.get("components", [])]
                if b["type"] not in types:
                    raise ContentError(f"{where}: button binding: '{b['target']}' carries no {b['type']}")
                if self.reg.known_op(b["type"], b["op"]) is False:
                    raise ContentError(f"{where}: button binding: {b['type']} has no operation '{b['op']}'")
