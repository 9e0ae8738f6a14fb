"""The two race canvases shared by every level (content/templates/Race/Canvas.json and
VantorCanvas.json), laid out on the 1280 x 720 reference screen (anchors: (0, 0) bottom
left, (1, 1) top right) with big touch-friendly buttons.

  "Canvas"        the race display: starting grid, race panel with every HUD text,
                  pause, fail, complete and results panels, the cash reward panel.
                  RaceUI sits on its root, so that its panels and the buttons bound
                  to it live in one template.
  "VantorCanvas"  the vehicle's controls: pedals, steering, nitro, camera, dashboard,
                  steering wheel, the respawn / pause / camera buttons of the race."""
from .content import comp, obj

WHITE = [1, 1, 1, 1]
PANEL = [0.05, 0.08, 0.14, 0.86]
BUTTON = [0.12, 0.2, 0.34, 0.9]
ACCENT = [0.96, 0.55, 0.1, 1]


def rect(anchor, pos, size, pivot=None):
    c = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos),
             sizeDelta=list(size))
    if pivot:
        c["pivot"] = list(pivot)
    return c


def stretch(inset=0):
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                sizeDelta=[-2 * inset, -2 * inset])


def image(color, sprite="builtin/rounded", **extra):
    c = comp("Image", sprite=sprite, color=list(color))
    c.update(extra)
    return c


def text(value, size=28, color=WHITE, align="MiddleCenter", bold=False):
    c = comp("Text", text=value, fontSize=float(size), color=list(color), alignment=align)
    if bold:
        c["bold"] = True
    return c


class Ui:
    def __init__(self, types):
        self.types = types
        self.skipped = set()

    def has(self, t):
        if t in self.types:
            return True
        self.skipped.add(t)
        return False

    def label(self, name, value, anchor, pos, size, font=28, color=WHITE, align="MiddleCenter", bold=False,
              chinese=None, active=None):
        comps = [rect(anchor, pos, size), text(value, font, color, align, bold)]
        if chinese is not None and self.has("LanguageText"):
            comps.append(comp("LanguageText", Englishtext=value, Chinesetext=chinese))
        return obj(name, components=comps, active=active)

    def caption(self, value, font=30, chinese=None):
        """A label filling its parent (the text of a button)."""
        comps = [stretch(), text(value, font, WHITE, "MiddleCenter", True)]
        if chinese is not None and self.has("LanguageText"):
            comps.append(comp("LanguageText", Englishtext=value, Chinesetext=chinese))
        return obj("Text", components=comps)

    def button(self, name, caption, anchor, pos, size, binding=None, color=BUTTON, font=30, chinese=None,
               extra=(), children=(), active=None):
        b = comp("Button")
        if binding:
            b["onClick"] = [binding]
        kids = [self.caption(caption, font, chinese)] if caption else []
        return obj(name, active=active, components=[rect(anchor, pos, size), image(color), b] + list(extra),
                   children=kids + list(children))

    def bind(self, target, type_name, op, arg=None):
        if not self.has(type_name):
            return None
        b = {"target": target, "type": type_name, "op": op}
        if arg is not None:
            b["arg"] = arg
        return b


# ---- the vehicle's canvas ----------------------------------------------------------


def vantor_canvas(types):
    ui = Ui(types)
    BL, BR, TR, BC = (0, 0), (1, 0), (1, 1), (0.5, 0)

    def pedal(name, caption, pos, size, color, font=30, button=True):
        comps = [rect(BR if pos[0] < 0 else BL, pos, size), image(color), comp("PedalButton")]
        if button:
            comps.append(comp("Button"))
        return obj(name, components=comps, children=[ui.caption(caption, font)])

    gear = [
        obj(name, active=(name == "NeutralImage"),
            components=[rect((0.5, 0), [180, 65], [76, 76]), image([0.1, 0.1, 0.1, 0.7], "builtin/circle")],
            children=[ui.caption(letter, 34)])
        for name, letter in (("ForwardImage", "D"), ("ReverseImage", "R"), ("NeutralImage", "N"))
    ]
    nos_extra = [comp("CheckNosBtn")] if ui.has("CheckNosBtn") else []
    # The drive selector: D forces the gas held (one-touch cruise), N the hand-brake, R
    # reverse; a forced pedal holds until the player presses and lets go of it.
    selector = ui.has("AccelerateControl")
    gears = [
        ui.button(f"Gear{letter}", letter, (0.5, 0), [-190, y], [84, 66], font=30,
                  binding=ui.bind("~", "AccelerateControl", op) if selector else None,
                  color=[0.16, 0.2, 0.28, 0.9])
        for letter, op, y in (("D", "Accelerator", 215), ("N", "Brake", 142), ("R", "Reverse", 69))
    ] if selector else []
    buttons = obj("Controller Buttons", components=[stretch()], children=[
        pedal("Left", "<", [115, 115], [170, 170], BUTTON, 72, button=False),
        pedal("Right", ">", [315, 115], [170, 170], BUTTON, 72, button=False),
        pedal("Handbrake", "DRIFT", [-330, 290], [160, 110], [0.3, 0.18, 0.4, 0.9], 26),
        pedal("Brake", "BRAKE", [-330, 115], [160, 170], [0.5, 0.12, 0.12, 0.9], 28),
        pedal("Gas", "GAS", [-130, 150], [190, 250], [0.1, 0.45, 0.18, 0.9], 34),
        # The vehicle's camera switch; the C key clicks it, Camera_UI is the button on show.
        obj("Change Camera Button", components=[rect(BR, [-70, 360], [1, 1]), comp("Button")]),
        obj("NOSBoat", components=[rect(BR, [-130, 380], [150, 150]), image([0.1, 0.1, 0.1, 0.6], "builtin/circle")],
            children=[obj("NOSimage", components=[stretch(8), image(ACCENT, "builtin/circle", fillMethod="Radial360",
                                                                    fillAmount=0.0), comp("Button")] + nos_extra,
                          children=[ui.caption("NOS", 32)])]),
    ] + gear + gears)

    wheel_comps = [stretch(), image([0.85, 0.88, 0.92, 0.85], "builtin/circle")]
    if ui.has("SteeringWheel"):
        wheel_comps.append(comp("SteeringWheel"))
    wheel = obj("SteeringWheelPanel", components=[rect(BL, [215, 195], [300, 300])], children=[
        obj("Wheel", active=False, components=wheel_comps, children=[
            obj("Spoke", components=[rect((0.5, 0.5), [0, 0], [260, 30]), image([0.2, 0.24, 0.3, 1], "builtin/white")]),
            obj("Top", components=[rect((0.5, 0.5), [0, 120], [36, 50]), image(ACCENT, "builtin/white")]),
        ])])

    dashboard = obj("Dashboard", components=[rect(BC, [0, 65], [280, 100]), image(PANEL)], children=[
        ui.label("Speed", "0", (0.5, 0.5), [-40, 0], [170, 100], font=64, bold=True, align="MiddleRight"),
        ui.label("Unit", "km/h", (0.5, 0.5), [95, -16], [90, 40], font=26, align="MiddleLeft"),
    ])

    camera_bind = ui.bind("Controller Buttons/Change Camera Button", "Button", "click")
    top = [
        ui.button("Respawn_UI", "RESET", TR, [-330, -65], [110, 100], color=[0.35, 0.3, 0.12, 0.9], font=26,
                  chinese="重置"),
        ui.button("Camera_UI", "CAM", TR, [-200, -65], [110, 100], binding=camera_bind, font=28),
        ui.button("Pause_UI", "II", TR, [-70, -65], [110, 100], font=44),
    ]
    comps = [comp("Canvas", referenceResolution=[1280, 720], sortOrder=0), stretch()]
    # The drive selector and the nitro live with the controls they find by path.
    for behaviour in ("AccelerateControl", "NOSController"):
        if ui.has(behaviour):
            comps.append(comp(behaviour))
    root = obj("VantorCanvas", components=comps, children=[buttons, wheel, dashboard] + top)
    return root, ui.skipped


# ---- the race display --------------------------------------------------------------

RESULT_ROWS = 6
STANDING_ROWS = 6
HUD = [
    # RaceUI field, label, first text, place from the top left, font size
    ("positionText", "Position", "Pos 1/1", -40, 44),
    ("lapText", "Lap", "Lap 1/3", -95, 36),
    ("currentLapTimeText", "CurrentTime", "Current 00:00:00", -140, 30),
    ("totalTimeText", "TotalTime", "Total 00:00:00", -180, 28),
    ("previousLapTimeText", "PreviousLap", "Last --:--:--", -218, 26),
    ("bestLapTimeText", "BestLap", "Best --:--:--", -254, 26),
    ("checkpointText", "Checkpoint", "CP 0/0", -292, 30),
]
RACE_UI_PATH_FIELDS = {
    "startingGridPanel", "racePanel", "pausePanel", "failRacePanel", "raceCompletePanel", "raceResultsPanel",
    "replayPanel", "VantorPanel", "failTitle", "failReason", "countdownText", "finishedText", "raceInfoText",
    "wrongwayText", "raceResults", "raceStandings", "rewardTexts", "screenFade",
} | {f for f, _, _, _, _ in HUD}


def race_canvas(types):
    ui = Ui(types)
    TL, TC, C, BC = (0, 1), (0.5, 1), (0.5, 0.5), (0.5, 0)
    race_ui = ui.has("RaceUI")

    def to_ui(op, arg=None):
        return ui.bind("~", "RaceUI", op, arg) if race_ui else None

    grid_panel = obj("Starting Grid Panel", components=[stretch(), image(PANEL, "builtin/white")], children=[
        ui.label("Title", "STARTING GRID", TC, [0, -120], [900, 90], font=64, bold=True, chinese="起跑线"),
        ui.label("Hint", "Tap START when you are ready", TC, [0, -200], [900, 50], font=30,
                 chinese="准备好后点击开始"),
        ui.button("StartButton", "START", BC, [0, 150], [360, 130], binding=to_ui("StartCountdown"),
                  color=[0.1, 0.5, 0.2, 0.95], font=52, chinese="开始"),
    ])

    hud = [obj(name, components=[rect(TL, [240, y], [440, size + 10]),
                                 text(value, size, WHITE, "MiddleLeft", name in ("Position", "Lap"))])
           for _, name, value, y, size in HUD]
    standings = obj("Standings", components=[rect((0, 0.5), [160, -30], [280, STANDING_ROWS * 34])], children=[
        obj(f"Standing{k + 1}", components=[rect((0.5, 1), [0, -17 - 34 * k], [280, 32])], children=[
            obj("Position", components=[rect((0, 0.5), [20, 0], [40, 32]), text("", 24, ACCENT, "MiddleLeft", True)]),
            obj("Name", components=[rect((0, 0.5), [160, 0], [230, 32]), text("", 24, WHITE, "MiddleLeft")]),
        ]) for k in range(STANDING_ROWS)])
    backing = obj("HudBack", components=[rect(TL, [230, -170], [440, 320]), image([0, 0, 0, 0.3], "builtin/rounded",
                                                                           raycastTarget=False)])
    race_panel = obj("RacePanel", active=False, components=[stretch()], children=[backing] + hud + [
        standings,
        obj("Countdown", components=[rect(C, [0, 60], [600, 240]), text("", 180, ACCENT, "MiddleCenter", True)]),
        obj("InfoMessage", components=[rect(TC, [0, -150], [900, 70]), text("", 40, WHITE, "MiddleCenter", True)]),
        obj("WrongWay", components=[rect(C, [0, 200], [700, 90]),
                                    text("", 64, [1, 0.2, 0.15, 1], "MiddleCenter", True)]),
        obj("FinishedText", components=[rect(C, [0, 150], [1000, 120]), text("", 84, ACCENT, "MiddleCenter", True)]),
    ])

    def panel(name, title, chinese, kids, color=PANEL, title_name="Title"):
        return obj(name, active=False, components=[stretch(), image(color, "builtin/white")], children=[
            ui.label(title_name, title, TC, [0, -80], [1000, 100], font=68, bold=True, chinese=chinese)] + kids)

    def restart(pos, anchor=C):
        return ui.button("Restart", "RESTART", anchor, pos, [360, 100], binding=to_ui("Restart"), font=40,
                         chinese="重新开始")

    def exit_button(pos):
        return ui.button("Exit", "EXIT", C, pos, [360, 100], binding=to_ui("Exit"), font=40, chinese="退出")

    pause = panel("PausePanel", "PAUSED", "暂停", [
        ui.button("Resume", "RESUME", C, [0, 90], [360, 100], binding=to_ui("PauseResume"), font=40,
                  color=[0.1, 0.5, 0.2, 0.95], chinese="继续"),
        restart([0, -30]), exit_button([0, -150]),
    ])
    fail = panel("FailPanel", "", None, [
        ui.label("Reason", "", C, [0, 120], [1000, 70], font=36),
        restart([0, -20]), exit_button([0, -140]),
    ], color=[0.25, 0.05, 0.05, 0.82], title_name="FailTitle")

    rows = []
    for k in range(RESULT_ROWS):
        rows.append(obj(f"Row{k + 1}", components=[rect((0.5, 1), [0, -28 - 60 * k], [860, 54]),
                                                   image([1, 1, 1, 0.08], "builtin/white")], children=[
            ui.label("Position", str(k + 1), (0, 0.5), [45, 0], [70, 54], font=32, bold=True, color=ACCENT),
            ui.label("Name", "", (0, 0.5), [320, 0], [440, 54], font=30, align="MiddleLeft"),
            ui.label("Time", "", (1, 0.5), [-150, 0], [280, 54], font=30, align="MiddleRight"),
        ]))
    next_extra = [comp("CheckCompleteBtns")] if ui.has("CheckCompleteBtns") else []
    next_caption = obj("Text", components=[stretch(), text("Main Menu", 40, WHITE, "MiddleCenter", True)] + next_extra)
    complete = panel("CompletePanel", "RACE COMPLETED", "种族 完成", [
        obj("Results", components=[rect(C, [0, 40], [860, RESULT_ROWS * 60])], children=rows),
        ui.label("RewardWon", "", TC, [0, -150], [900, 44], font=32, color=[1, 0.85, 0.3, 1]),
        ui.label("RewardVehicle", "", BC, [0, 200], [900, 40], font=28),
        ui.label("RewardTrack", "", BC, [0, 165], [900, 40], font=28),
        ui.button("Next", None, BC, [200, 80], [360, 100], binding=to_ui("Exit"), color=[0.1, 0.5, 0.2, 0.95],
                  children=[next_caption]),
        restart([-200, 80], BC),
    ], color=[0.04, 0.1, 0.2, 0.82])

    cash = obj("CashUIPanel", components=[rect(C, [0, -40], [420, 150]), image([0.1, 0.35, 0.15, 0.92])], children=[
        ui.label("Caption", "CASH", (0.5, 1), [0, -30], [400, 44], font=30, chinese="现金"),
        ui.label("CashAddText", "1000+", BC, [0, 50], [400, 80], font=60, bold=True, color=[1, 0.85, 0.3, 1]),
    ])
    fade = obj("ScreenFade", components=[stretch(), image([0, 0, 0, 0], "builtin/white", raycastTarget=False)])

    comps = [comp("Canvas", referenceResolution=[1280, 720], sortOrder=1), stretch()]
    if race_ui:
        comps.append(race_ui_component())
    root = obj("Canvas", components=comps, children=[grid_panel, race_panel, pause, fail, complete, cash, fade])
    return root, ui.skipped


def race_ui_component():
    """RaceUI with its panels and texts, all below the Canvas root (template paths). The
    vehicle's panel lies in the other canvas, out of a template's reach: left unset."""
    c = comp("RaceUI",
             startingGridPanel="Starting Grid Panel", racePanel="RacePanel", pausePanel="PausePanel",
             failRacePanel="FailPanel", raceCompletePanel="CompletePanel", raceResultsPanel="CompletePanel/Results",
             failTitle="FailPanel/FailTitle", failReason="FailPanel/Reason",
             countdownText="RacePanel/Countdown", finishedText="RacePanel/FinishedText",
             raceInfoText="RacePanel/InfoMessage", wrongwayText="RacePanel/WrongWay",
             screenFade="ScreenFade", fadeOnStart=True, fadeOnExit=False, menuScene="Menu")
    for field, name, _, _, _ in HUD:
        c[field] = "RacePanel/" + name
    c["raceResults"] = [f"CompletePanel/Results/Row{k + 1}" for k in range(RESULT_ROWS)]
    c["raceStandings"] = [f"RacePanel/Standings/Standing{k + 1}" for k in range(STANDING_ROWS)]
    c["rewardTexts"] = ["CompletePanel/RewardWon", "CompletePanel/RewardVehicle", "CompletePanel/RewardTrack"]
    return c


def add_path_fields(validator):
    """Tells the validator which RaceUI fields hold object paths."""
    validator.add_path_fields("RaceUI", RACE_UI_PATH_FIELDS)
