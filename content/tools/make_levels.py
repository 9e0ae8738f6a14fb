#!/usr/bin/env python3
"""Generates the twelve main race levels from their course descriptions.

  content/tools/levels/levelNN.json   the descriptions (format: levels/README.md)
  content/scenes/Level<N>.json        the level scenes (build indices 1-12)
  content/templates/Race/*.json       ramps, crate, checkpoint flag, the two race canvases
  content/templates/Scenery/*.json    trees, rocks, buoys, houses, the lighthouse
  content/materials/level_*.json      the materials of all of these

Components of classes that are not registered in the game's sources yet are left out
(the run says which); run it again when they land. Every document is checked the way
the engine will load it before anything is written, and --check runs the real loader.

  make_levels.py                      write everything
  make_levels.py --only 3             one level (templates and materials too)
  make_levels.py --preview DIR        also write a top-down PNG map of each level
  make_levels.py --check ZELKAR       load every level in the game (headless) afterwards
  make_levels.py --without Brakezone  leave a registered class out anyway
  make_levels.py --dry-run            check only, write nothing

Standard library only; the output is deterministic."""
import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, ".."))
REPO = os.path.normpath(os.path.join(CONTENT, ".."))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files next to the tool

from levelgen import canvases, preview, props  # noqa: E402
from levelgen.content import Writer, comp, obj, placed  # noqa: E402
from levelgen.course import CourseError  # noqa: E402
from levelgen.level import Level  # noqa: E402
from levelgen.registry import Registry  # noqa: E402
from levelgen.validate import ContentError, Validator  # noqa: E402

LEVEL_COUNT = 12
BUILD_LIST = ["Menu"] + [f"Level{n}" for n in range(1, LEVEL_COUNT + 1)]
PLAYER_DEFAULT = "PlayerVehicles/SpeederBoat"
MAX_SCENE_BYTES = 1_500_000


def opponent_templates():
    files = sorted(glob.glob(os.path.join(CONTENT, "templates", "Opponents", "*.json")))
    return ["Opponents/" + os.path.splitext(os.path.basename(f))[0] for f in files]


def race_objects(opponents):
    """The race manager's object and the difficulty-dependent props, for one level."""

    def build(level):
        race = level.d.get("race", {})
        comps = []
        if level.has("RaceManager"):
            rm = comp("RaceManager",
                      spawnpointContainer="SpawnPoints", pathContainer="Path", checkpointContainer="CheckPointObjects",
                      _raceType=0, timerType=0, _playerSpawnPosition=1, _aiSpawnType=0,
                      totalLaps=int(race.get("laps", 3)), totalRacers=5, playerStartRank=5,
                      countdownFrom=3, countdownDelay=3.0, initialCheckpointTime=float(level.start_seconds),
                      playerCar=PLAYER_DEFAULT, raceRewards=[],
                      showStartingGrid=True, loadRacePreferences=True, showRaceInfoMessages=True)
            rm["opponentCars"] = list(opponents)
            comps.append(rm)
        if level.has("DataLoader"):
            comps.append(comp("DataLoader", ResourceFolder="PlayerVehicles/"))
        if level.has("RankManager"):
            comps.append(comp("RankManager"))
        out = [obj("RaceManager", components=comps)]
        out.append(difficulty_objects(level))
        return out

    return build


def difficulty_objects(level):
    """Props present only on easy (guide buoys on the outside of the corners) or only on
    medium (extra crates on the long straights); hard has neither."""
    easy, medium = [], []
    c = level.course
    for k in range(len(c.corner_points)):
        a0, a1, _ = c.corner_span(k)
        mid = (a0 + a1) / 2
        side = 1 if c.piece_at(mid).turn > 0 else -1
        for j, s in enumerate((a0, mid, a1)):
            x, z = c.point(s, side * (level.half() + level.gap * 0.45))
            easy.append(placed("Scenery/BuoyYellow", f"Guide{k + 1}_{j + 1}", [x, 0.5, z]))
    ramps = getattr(level, "ramp_spots", [])
    for k in range(len(c.edges)):
        a, b = c.edge_span(k)
        if b - a < 140:
            continue
        s = c.wrap(a + (b - a) * 0.3)
        if any(abs(c.wrap(s - rs + c.length / 2) - c.length / 2) < 50 for rs, _, _ in ramps):
            continue
        if abs(c.wrap(s + c.length / 2) - c.length / 2) < 60:
            continue  # keep the start clear
        for i in range(3):
            lateral = (i - 1) * 2.2
            medium.append(placed("Race/Crate", f"Crate{k + 1}_{i + 1}", level.pos(s, lateral, props.CRATE_SIZE / 2 + 0.02),
                                 [0, c.yaw(s), 0]))
    comps = []
    if level.has("EasyDifficultyTrigger"):
        comps.append(comp("EasyDifficultyTrigger", EasyDifficultyObj="DifficultyObjects/EasyOnly",
                          MediumDifficultyObj="DifficultyObjects/MediumOnly"))
    return obj("DifficultyObjects", components=comps,
               children=[obj("EasyOnly", children=easy), obj("MediumOnly", children=medium)])


def load_descriptions(only):
    files = sorted(glob.glob(os.path.join(HERE, "levels", "level*.json")))
    out = {}
    for f in files:
        n = int(os.path.basename(f)[5:7])
        if only and n not in only:
            continue
        with open(f, encoding="utf-8") as fh:
            try:
                out[n] = json.load(fh)
            except json.JSONDecodeError as e:
                raise CourseError(f"{os.path.relpath(f, REPO)}: not valid JSON: {e}")
    missing = [n for n in (only or range(1, LEVEL_COUNT + 1)) if n not in out]
    if missing:
        raise CourseError(f"no description for level(s) {missing} (content/tools/levels/levelNN.json)")
    return out


def check_in_game(exe, names):
    """Loads each scene in the game, headless, for a few frames: exit 0 or a content error."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "load.zks")
        with open(script, "w") as f:
            f.write("frames 3\n")
        for name in names:
            p = subprocess.run([exe, "--headless", "--scene", name, "--script", script, "--save-dir", tmp],
                               capture_output=True, text=True, timeout=600)
            if p.returncode != 0:
                raise ContentError(f"{name}: the game refused it (exit {p.returncode}):\n{p.stderr.strip()}")
            print(f"  {name}: loads in the game")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", type=int, action="append", help="level number (repeatable)")
    ap.add_argument("--preview", metavar="DIR", help="write a PNG map of each level into DIR")
    ap.add_argument("--check", metavar="ZELKAR", help="the game executable: load every written level")
    ap.add_argument("--without", action="append", default=[], help="leave this component type out")
    ap.add_argument("--dry-run", action="store_true", help="check only, write nothing")
    args = ap.parse_args()

    registry = Registry(REPO)
    types = set(registry.types) - set(args.without)
    w = Writer(CONTENT, args.dry_run)
    try:
        descs = load_descriptions(args.only)
        opponents = opponent_templates()
        if not opponents:
            print("note: no opponent templates in content/templates/Opponents yet", file=sys.stderr)
        templates = props.templates()
        canvas, skipped_a = canvases.race_canvas(types)
        vantor, skipped_b = canvases.vantor_canvas(types)
        templates["Race/Canvas"] = canvas
        templates["Race/VantorCanvas"] = vantor
        skipped = set(skipped_a) | set(skipped_b)
        v = Validator(CONTENT, registry, templates, set(props.MATERIALS))
        canvases.add_path_fields(v)
        for path, doc in sorted(templates.items()):
            v.check_template(doc, path)
        scenes, summary = {}, []
        for n in sorted(descs):
            level = Level(n, descs[n], types)
            doc = level.build(race_objects(opponents))
            v.check_scene(doc, f"scenes/{level.name}.json")
            scenes[level.name] = (doc, level)
            skipped |= level.skipped
            f = level.features
            summary.append(f"  {level.name:8s} {level.course.length:6.0f} m  width {level.width:3.0f} m  "
                           f"min radius {level.course.min_radius():3.0f} m  ramps {f['ramps']}  crates {f['crates']}  "
                           f"brake zones {f['brakeZones']}  nitro {f['nitro']}  checkpoints {f['checkpoints']}")
    except (CourseError, ContentError) as e:
        print(f"make_levels: {e}", file=sys.stderr)
        return 1

    for name, data in sorted(props.MATERIALS.items()):
        w.json(f"materials/{name}.json", data)
    for path, doc in sorted(templates.items()):
        w.json(f"templates/{path}.json", doc)
    for name, (doc, level) in scenes.items():
        w.json(f"scenes/{name}.json", doc)
        size = w.written[-1][1]
        if size > MAX_SCENE_BYTES:
            print(f"make_levels: scenes/{name}.json is {size} bytes, above {MAX_SCENE_BYTES}", file=sys.stderr)
            return 1
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            with open(os.path.join(args.preview, f"{name}.png"), "wb") as fh:
                fh.write(preview.draw(doc, level.water_box, 1.0))
    build = os.path.join(CONTENT, "build.json")
    if not os.path.exists(build) and not args.dry_run:
        w.json("build.json", {"scenes": BUILD_LIST})

    print("\n".join(summary))
    total = sum(size for rel, size in w.written if rel.startswith("scenes/"))
    print(f"  {len(scenes)} scenes ({total // 1024} KiB), {len(templates)} templates, "
          f"{len(props.MATERIALS)} materials{' (dry run: nothing written)' if args.dry_run else ''}")
    if skipped:
        print("  left out until registered: " + ", ".join(sorted(skipped)))
    if args.check and not args.dry_run:
        try:
            check_in_game(args.check, sorted(scenes, key=lambda s: int(s[5:])))
        except ContentError as e:
            print(f"make_levels: {e}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
