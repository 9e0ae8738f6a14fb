"""What the engine will accept, read from the game's sources: the component types that
are registered (`registerType<T>("Name")` or `registerType<T, Base>("Name")`) and the
content fields and operations each one's `reflect` lists. The generator leaves out the
components of types that are not registered yet, and refuses fields the engine would
reject."""
import os
import re

SOURCE_DIRS = ("engine", "race", "boat", "ai", "menu", "scenery", "ads", "vehicle", "state")

_REGISTER = re.compile(r"registerType<\s*([\w:]+)\s*(?:,\s*([\w:]+)\s*)?>\s*\(\s*\"(\w+)\"\s*\)")
_REFLECT = re.compile(r"void\s+([\w:]+)::reflect\s*\(\s*(?:engine::)?TypeBuilder<[^>]*>\s*&\s*(\w+)\s*\)\s*\{")
# Helpers that add names for several classes: void f(TypeBuilder<T>& t) or void f(T& t).
_HELPER = re.compile(r"void\s+(\w+)\s*\(\s*(?:engine::)?(?:TypeBuilder<[^>]*>|\w+)\s*&\s*(\w+)\s*\)\s*\{")
_NAMES = re.compile(r"\.\s*(field|classField|property|op|routine)\s*\(\s*\"(\w+)\"")
_CALL = re.compile(r"\b(\w+)\s*\(\s*(\w+)\s*\)\s*;")


def _strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def _body(text, start):
    """The text between the brace at `start` - 1 and its partner."""
    depth, i = 1, start
    while i < len(text) and depth:
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
        i += 1
    return text[start:i - 1]


class TypeInfo:
    def __init__(self, name, cls, base):
        self.name = name
        self.cls = cls.split("::")[-1]
        self.base = base.split("::")[-1] if base else None


class Registry:
    def __init__(self, repo_root):
        self.types = {}
        self.reflected = {}  # class name -> (fields, ops) from its reflect
        texts = []
        for d in SOURCE_DIRS:
            for dirpath, _, files in os.walk(os.path.join(repo_root, d)):
                for f in files:
                    if f.endswith((".cpp", ".h")):
                        with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as fh:
                            texts.append(_strip_comments(fh.read()))
        self.bases = {}
        for t in texts:
            for cls, base, name in _REGISTER.findall(t):
                info = TypeInfo(name, cls, base)
                self.types[name] = info
                if info.base:
                    self.bases[info.cls] = info.base
        helpers = {}
        for t in texts:
            for m in _HELPER.finditer(t):
                if m.group(1) != "reflect":
                    helpers.setdefault(m.group(1), "")
                    helpers[m.group(1)] += _body(t, m.end())
        for t in texts:
            for m in _REFLECT.finditer(t):
                cls = m.group(1).split("::")[-1]
                body = _body(t, m.end())
                for fn, _ in _CALL.findall(body):
                    if fn in helpers:
                        body += helpers[fn]
                fields, ops = self.reflected.setdefault(cls, (set(), set()))
                for kind, name in _NAMES.findall(body):
                    (ops if kind in ("op", "routine") else fields).add(name)

    def __contains__(self, name):
        return name in self.types

    def _chain(self, type_name):
        info = self.types.get(type_name)
        out, cls = [], info.cls if info else None
        while cls and cls not in out:
            out.append(cls)
            cls = self.bases.get(cls)
        return out

    def _known(self, type_name, name, which):
        chain = self._chain(type_name)
        if not chain or chain[0] not in self.reflected:
            return None
        return any(name in self.reflected.get(c, (set(), set()))[which] for c in chain)

    def known_field(self, type_name, field):
        """True / False when the sources tell, None when they do not."""
        return self._known(type_name, field, 0)

    def known_op(self, type_name, op):
        return self._known(type_name, op, 1)

    def fields(self, type_name):
        return sorted(set().union(*(self.reflected.get(c, (set(), set()))[0] for c in self._chain(type_name))))
