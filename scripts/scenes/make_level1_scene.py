#!/usr/bin/env python3
"""Writes assets/scenes/Level1.json: the gameplay scene with its driving display and dialogs.

The scene is data; this script keeps its long user-interface tree readable and consistent (one place for
colours, sizes and bindings). Run it after changing the layout and commit both files; the test
generated_files fails while they differ.

Usage: make_level1_scene.py [OUT]   (writes under OUT/assets, default the repository)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from loading_hints import HINTS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CTRL = "/GameplayController"
HUD = "/Canvas/DrivingDisplay"

# ---------------------------------------------------------------- palette
NAVY = [0.07, 0.11, 0.2, 0.82]
NAVY_SOLID = [0.09, 0.14, 0.26, 0.97]
WHITE = [1, 1, 1, 1]
SOFT = [0.82, 0.88, 0.97, 1]
GOLD = [1.0, 0.8, 0.25, 1]
GREEN_TEXT = [0.55, 1.0, 0.5, 1]
RED_TEXT = [1.0, 0.32, 0.25, 1]
BTN_GREEN = [0.18, 0.72, 0.36, 1]
BTN_BLUE = [0.16, 0.5, 0.92, 1]
BTN_RED = [0.86, 0.2, 0.18, 1]
BTN_GREY = [0.36, 0.42, 0.52, 1]
BTN_AMBER = [0.98, 0.64, 0.12, 1]


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(sprite=None, color=WHITE, raycast=True, **extra):
    c = {"type": "UiImage", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "Sprites/UI/" + sprite
    c.update(extra)
    return c


def text(value, size=24, align="MiddleCenter", color=WHITE, wrap=True):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "wrap": wrap, "raycastTarget": False}


def node(name, comps, children=None, active=True, tag=None):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    if tag:
        n["tag"] = tag
    return n


def label(name, value, size, pos=(0, 0), dims=(200, 40), align="MiddleCenter", color=WHITE,
          amin=(0.5, 0.5), amax=None):
    return node(name, [rect(amin, amax, pos, dims), text(value, size, align, color)])


def call(target, method, **arg):
    b = {"target": target, "method": method}
    b.update(arg)
    return b


def button(name, caption, binding, pos, size=(220, 64), color=BTN_GREEN, amin=(0.5, 0.5), font=28,
           active=True, icon=None):
    kids = []
    if icon:
        kids.append(node("Icon", [rect((0, 0.5), None, (size[1] * 0.55, 0), (size[1] * 0.6, size[1] * 0.6)),
                                   image(icon, WHITE, False)]))
    kids.append(node("Label", [stretch(), text(caption, font, "MiddleCenter", WHITE)]))
    return node(name, [rect(amin, None, pos, size), image("panel", color),
                       {"type": "Button", "onClick": [binding]}], kids, active)


def round_button(name, sprite, color, binding, pos, size, amin, caption=None, extra=None, active=True,
                 icon_scale=0.56):
    kids = [node("Icon", [rect((0.5, 0.5), None, (0, 6 if caption else 0),
                               (size * icon_scale, size * icon_scale)), image(sprite, WHITE, False)])]
    if caption:
        kids.append(node("Caption", [rect((0.5, 0), None, (0, 20), (size, 24)),
                                     text(caption, 17, "MiddleCenter", WHITE)]))
    comps = [rect(amin, None, pos, (size, size)), image("disc", color)]
    if binding:
        comps.append({"type": "Button", "onClick": [binding]})
    comps += extra or []
    return node(name, comps, kids, active)


def pulse(scale=1.15, duration=0.5, enabled=False):
    return {"type": "Animator", "enabled": enabled, "defaultState": "Pulse",
            "states": [{"name": "Pulse", "motion": "Pulse", "from": [1, 1, 1], "to": [scale, scale, 1],
                        "duration": duration, "loop": True}]}


def bar_fill(color):
    """An image filled from the left by its fillAmount (0 empty, 1 full)."""
    c = image("panel", color, False)
    c["fillAmount"] = 0
    c["fillMethod"] = "Horizontal"
    # The image's own field "type" shares its name with the entry's component type.
    c["fields"] = {"type": "Filled"}
    return c


def backdrop(name, panel, active=False, alpha=0.6):
    return node(name, [stretch(), image(None, [0.02, 0.04, 0.08, alpha])], [panel], active)


def panel(name, size, children, color=NAVY_SOLID, pos=(0, 0), beside_banner=False):
    # beside_banner: the large banner of the ad step may show with this dialog; the panel then opens
    # (shrunk where needed) in the screen left of the banner. Every dialog's buttons wait out a
    # full-screen ad coming or just gone (AdSafeDialog).
    comps = [rect((0.5, 0.5), None, pos, size), image("panel", color), {"type": "CanvasGroup"},
             {"type": "AdSafeDialog"}]
    if beside_banner:
        comps.append({"type": "BannerSideDialog"})
    return node(name, comps, children)


# ---------------------------------------------------------------- driving display
def accelerator():
    # The slider's labels stand on a dark backing of their own, so they read over a bright sky, and
    # clear of the handle at both ends of its travel (the handle reaches 6 units past the track's ends).
    return node("Accelerator", [rect((1, 0), None, (-86, 250), (78, 330)), image("panel", NAVY),
                                {"type": "Slider", "direction": "BottomToTop", "value": 0,
                                 "fillRect": HUD + "/gp_1/Accelerator/FillArea/Fill",
                                 "handleRect": HUD + "/gp_1/Accelerator/HandleArea/Handle"}], [
        node("FillArea", [rect((0.5, 0), (0.5, 1), (0, 0), (26, -40))], [
            node("Fill", [rect((0, 0), (1, 0), (0, 0), (0, 0)), image("panel", [0.3, 0.9, 0.4, 0.95], False)]),
        ]),
        node("Notches", [rect((0.5, 0), (0.5, 1), (0, 0), (60, -40))],
             [node("N%d" % i, [rect((0.5, i / 4), None, (0, 0), (58, 3)), image(None, [1, 1, 1, 0.35], False)])
              for i in range(5)]),
        node("HandleArea", [rect((0, 0), (1, 1), (0, 0), (0, -40))], [
            # The slider stretches the handle across the track: 18 units wider than the track in all.
            node("Handle", [rect((0.5, 0), None, (0, 0), (18, 44)), image("knob", [0.96, 0.97, 1, 1])]),
        ]),
        caption_tag("Title", "THROTTLE", (0, 50), (124, 28), amin=(0.5, 1)),
        caption_tag("Max", "FULL", (0, 20), (70, 22), amin=(0.5, 1), size=15),
        caption_tag("Min", "IDLE", (0, -20), (70, 22), amin=(0.5, 0), size=15),
    ])


def caption_tag(name, value, pos, dims, amin=(0.5, 0.5), size=17):
    """A small caption on a dark pill of its own, readable over sky and scenery alike."""
    return node(name, [rect(amin, None, pos, dims), image("panel", [0.05, 0.08, 0.15, 0.88], False)], [
        node("Text", [stretch(), text(value, size, "MiddleCenter", SOFT)]),
    ])


def brake_button():
    return round_button("BrakeButton", "brake", BTN_RED, None, (-230, 120), 138, (1, 0), "BRAKE", [
        {"type": "EventTrigger",
         "onPointerDown": [call(HUD, "applyBrakes_Down")],
         "onPointerUp": [call(HUD, "applyBrakes_Up")]}])


def junction_control():
    return node("Junction", [rect((0, 0), None, (250, 80), (300, 76)), image("panel", NAVY),
                             {"type": "Scrollbar", "value": 0.5, "size": 0.34,
                              "handleRect": HUD + "/gp_2/Junction/SlidingArea/Handle"},
                             {"type": "EventTrigger", "onPointerUp": [call(HUD, "scrollBar_Up")]}], [
        node("Centre", [rect((0.5, 0.5), None, (0, 0), (4, 56)), image(None, [1, 1, 1, 0.3], False)]),
        node("SlidingArea", [rect((0, 0), (1, 1), (0, 0), (-12, -12))], [
            node("Handle", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image("panel", [0.95, 0.96, 1, 1])], [
                node("Grip", [rect((0.5, 0.5), None, (0, 0), (40, 40)), image("disc", [0.16, 0.5, 0.92, 1], False)]),
            ]),
        ]),
        node("LeftArrow", [rect((0, 0.5), None, (-34, 0), (46, 46)), image("arrowLeft", GOLD, False)]),
        node("RightArrow", [rect((1, 0.5), None, (34, 0), (46, 46)), image("arrowRight", GOLD, False)]),
        caption_tag("Title", "JUNCTION", (0, 24), (124, 28), amin=(0.5, 1)),
    ])


def readouts():
    return [
        # Score and mileage, top left.
        node("ScorePanel", [rect((0, 1), None, (170, -62), (300, 104)), image("panel", NAVY)], [
            label("ScoreTitle", "SCORE", 17, (-70, 24), (120, 24), "MiddleLeft", SOFT),
            node("ScoreText", [rect((0.5, 0.5), None, (-70, -10), (130, 44)),
                               text("0", 38, "MiddleLeft", GREEN_TEXT)]),
            label("MileageTitle", "MILEAGE", 17, (70, 24), (120, 24), "MiddleLeft", SOFT),
            node("MileageText", [rect((0.5, 0.5), None, (70, -10), (130, 44)), text("0", 38, "MiddleLeft", WHITE)]),
        ]),
        # Countdown, top centre.
        node("TimerPanel", [rect((0.5, 1), None, (0, -50), (210, 80)), image("panel", NAVY)], [
            label("TimerTitle", "TIME LEFT", 15, (0, 24), (160, 20), color=SOFT),
            node("TimerText", [rect((0.5, 0.5), None, (0, -8), (200, 50)), text("180", 42, "MiddleCenter", WHITE),
                               pulse(1.12, 0.4)]),
        ]),
        node("NextStopPanel", [rect((0.5, 1), None, (0, -112), (380, 36)), image("panel", [0.98, 0.72, 0.12, 0.92])], [
            node("NextStopText", [stretch(), text("", 20, "MiddleCenter", [0.12, 0.08, 0.02, 1])]),
        ]),
        # The next stop's stopping window: a bar the train fills as it enters the marks (placed by the
        # controller, under the junction panel when both show).
        node("StopWindowPanel", [rect((0.5, 1), None, (0, -166), (380, 58)), image("panel", NAVY)], [
            node("StopWindowText", [rect((0.5, 1), None, (0, -15), (370, 24)), text("", 17, "MiddleCenter", WHITE)]),
            node("Bar", [rect((0.5, 0), None, (0, 15), (340, 14)), image("panel", [0.02, 0.04, 0.08, 1], False)], [
                node("Fill", [stretch(), bar_fill([0.3, 0.9, 0.4, 1])]),
            ]),
        ], active=False),
        # The junction ahead and the route the lever sets there.
        node("JunctionPanel", [rect((0.5, 1), None, (0, -166), (380, 58)), image("panel", NAVY)], [
            node("JunctionText", [rect((0.5, 1), None, (0, -15), (370, 24)), text("", 17, "MiddleCenter", WHITE)]),
            *[node(name, [rect((0.5, 0), None, (x, 16), (112, 24)), image("panel", [0.2, 0.24, 0.32, 0.9], False)],
                   [node("Text", [stretch(), text(caption, 15, "MiddleCenter", WHITE)])])
              for name, caption, x in (("Left", "< LEFT", -120), ("Straight", "STRAIGHT", 0), ("Right", "RIGHT >", 120))],
        ], active=False),
        # Speedometer and posted limit, bottom centre. The readout is in the same units as the limit
        # signs (the walker's speed x 10), which are no km/h: no unit stands beside the number, so the
        # two compare at a glance and neither claims a unit it is not.
        node("SpeedPanel", [rect((0.5, 0), None, (-40, 66), (230, 112)), image("panel", NAVY)], [
            label("SpeedTitle", "SPEED", 16, (0, 38), (160, 22), color=SOFT),
            node("SpeedText", [rect((0.5, 0.5), None, (0, -10), (210, 72)), text("0", 64, "MiddleCenter", RED_TEXT)]),
        ]),
        node("LimitSign", [rect((0.5, 0), None, (140, 66), (112, 112)), image("panel", NAVY)], [
            label("LimitTitle", "LIMIT", 16, (0, 38), (100, 22), color=SOFT),
            node("Sign", [rect((0.5, 0.5), None, (0, -10), (72, 72)), image("limitSign", WHITE, False)]),
            node("LimitText", [rect((0.5, 0.5), None, (0, -10), (64, 44)),
                               text("30", 28, "MiddleCenter", [0.08, 0.08, 0.1, 1])]),
        ]),
    ]


def tutorials():
    def prompt(name, msg, pos, amin, anim=False):
        comps = [rect(amin, None, pos, (330, 84)), image("panel", [0.98, 0.72, 0.12, 0.96], False)]
        if anim:
            comps.append(pulse(1.08, 0.45))
        return node(name, comps, [node("Text", [rect((0, 0), (1, 1), (0, 0), (-24, -10)),
                                                 text(msg, 21, "MiddleCenter", [0.12, 0.08, 0.02, 1])])],
                    active=False)
    return [
        prompt("AccelerateTutorial", "Push the THROTTLE up to move off", (-300, 330), (1, 0)),
        # Above the lever and clear of the horn beside it.
        prompt("TurnRightTutorial", "Junction ahead: slide the lever RIGHT and hold it", (440, 215), (0, 0)),
        prompt("BrakeTutorial", "Hold BRAKE to stop inside the yellow platform marks", (-330, 240), (1, 0), True),
    ]


def head_light_button():
    # The head lights: Lightson shows one of its two icons and switches the locomotive's lamps.
    path = HUD + "/gp_3/HeadLightButton"
    icon = lambda name, sprite: node(name, [rect((0.5, 0.5), None, (0, 0), (48, 48)), image(sprite, WHITE, False)])
    return node("HeadLightButton", [
        rect((1, 1), None, (-260, -56), (84, 84)), image("disc", [0.12, 0.16, 0.26, 0.9]),
        {"type": "Button", "onClick": [call(path, "lights_onoff")], "targetGraphic": path + "/IconOn"},
        {"type": "Lightson", "_lightsonimage": path + "/IconOn", "_lightsoffimage": path + "/IconOff",
         "_Onoffbutton": path},
    ], [icon("IconOn", "headlightOn"), icon("IconOff", "headlightOff")])


def driving_display():
    door = lambda name, binding, active: round_button(
        name, "doorOpen", BTN_BLUE, binding, (-130, 40), 150, (1, 0.5), "DOORS", active=active)
    return node("DrivingDisplay", [stretch(), {
        "type": "HUD", "accel_Slider": HUD + "/gp_1/Accelerator", "leftRight_scroll": HUD + "/gp_2/Junction",
        "slidingIncreaingDecresingFactor": 0.1, "slidingIncreaingDecresingFactorForBreak": 0.025}], [
        *readouts(),
        # The accelerate prompt sits with the throttle, so it shows only once driving can begin.
        node("gp_1", [stretch()], [accelerator(), brake_button(), tutorials()[0]]),
        node("gp_2", [stretch()], [
            junction_control(),
            round_button("HornButton", "horn", BTN_AMBER, call(CTRL, "playHorn_Sound"), (110, 230), 116, (0, 0),
                         "HORN", [pulse(1.2, 0.35)]),
        ]),
        node("gp_3", [stretch()], [
            round_button("PauseButton", "pause", [0.12, 0.16, 0.26, 0.9], call(CTRL, "pause_game_play"),
                         (-60, -56), 84, (1, 1)),
            round_button("CameraButton", "camera", [0.12, 0.16, 0.26, 0.9], call(CTRL, "changeCamera_Angles"),
                         (-160, -56), 84, (1, 1)),
            head_light_button(),
        ]),
        # Beside the door button, while the people board.
        node("BoardingPanel", [rect((1, 0.5), None, (-340, 40), (250, 84)), image("panel", NAVY)], [
            node("BoardingText", [rect((0.5, 1), None, (0, -24), (240, 30)), text("BOARDING", 20, "MiddleCenter", WHITE)]),
            node("Bar", [rect((0.5, 0), None, (0, 20), (210, 16)), image("panel", [0.02, 0.04, 0.08, 1], False)], [
                node("Fill", [stretch(), bar_fill([0.3, 0.65, 0.98, 1])]),
            ]),
        ], active=False),
        door("OpenDoorButton", call(CTRL, "openDoor"), False),
        door("OtherDoorButton", call(CTRL, "trainStopped_PeopleInit"), False),
        node("SkipButton", [rect((1, 1), None, (-120, -160), (170, 60)), image("panel", [0.1, 0.14, 0.24, 0.88]),
                            {"type": "Button", "onClick": [call(CTRL, "skipanimations")]}], [
            label("Label", "SKIP", 26, (-18, 0), (100, 50), color=WHITE),
            node("Icon", [rect((0.5, 0.5), None, (46, 0), (34, 34)), image("skip", WHITE, False)]),
        ]),
        *tutorials()[1:],
    ])


# ---------------------------------------------------------------- dialogs
CONTROLS = ("Keyboard / game controller\n"
            "Throttle up / down: Up, W / Down, S  (pad: D-pad, triggers)\n"
            "Brake (hold): Space, B  (pad: B)\n"
            "Horn: H  (pad: Y)\n"
            "Junction left / right (hold): Left, A / Right, D  (pad: D-pad)\n"
            "Camera: C  (pad: X)      Pause / resume: P, Esc  (pad: Start, Back)\n"
            "Confirm the highlighted button: Return  (pad: A)")


def volume_slider(name, caption, y):
    """A volume control of the pause dialog; the level controller connects it to the sound manager."""
    p = "/Canvas/Dialogs/PauseDialog/Panel/" + name
    return node(name, [rect((0.5, 0.5), None, (60, y), (400, 26)), image("panel", [0.05, 0.08, 0.15, 0.95]),
                       {"type": "Slider", "value": 1, "fillRect": p + "/FillArea/Fill",
                        "handleRect": p + "/HandleArea/Handle"}], [
        label("Caption", caption, 20, (-280, 0), (140, 30), "MiddleRight", SOFT),
        node("FillArea", [rect((0, 0), (1, 1), (0, 0), (-8, -8))], [
            node("Fill", [rect((0, 0), (0, 1), (0, 0), (0, 0)), image("panel", GOLD, False)])]),
        node("HandleArea", [rect((0, 0), (1, 1), (0, 0), (-24, 0))], [
            node("Handle", [rect((0, 0.5), None, (0, 0), (30, 12)), image("knob", WHITE)])]),
    ])


def dialog_title(value, color=GOLD, y=None, size=44):
    return label("Title", value, size, (0, y), (600, 60), color=color)


def dialogs():
    objective = backdrop("ObjectiveDialog", panel("Panel", (700, 380), [
        dialog_title("YOUR JOB", y=130),
        node("Text", [rect((0.5, 0.5), None, (0, 20), (600, 150)), text("", 28, "MiddleCenter", WHITE)]),
        button("OkButton", "LET'S GO", call(CTRL, "Ok_dailoug_pressed"), (0, -130), (260, 70)),
    ]))
    # The pause's ad step shows the large banner over the right 40 % of the screen: the dialog keeps left of it.
    pause = backdrop("PauseDialog", panel("Panel", (720, 600), [
        dialog_title("PAUSED", y=250),
        node("Controls", [rect((0.5, 0.5), None, (0, 90), (670, 230)),
                          text(CONTROLS, 18, "MiddleLeft", SOFT)]),
        volume_slider("VolumeSlider", "VOLUME", -70),
        volume_slider("MusicSlider", "MUSIC", -125),
        button("ResumeButton", "RESUME", call(CTRL, "resume_game_play"), (-235, -225), (210, 70)),
        button("RestartButton", "RESTART", call(CTRL, "restart_game_play"), (0, -225), (210, 70), BTN_BLUE),
        button("HomeButton", "MENU", call(CTRL, "home"), (235, -225), (210, 70), BTN_GREY),
    ], pos=(-245, 0), beside_banner=True))
    failed = backdrop("LevelFailed", panel("Panel", (700, 380), [
        dialog_title("LEVEL FAILED", RED_TEXT, 120),
        label("Reason", "The train did not make it in time.", 26, (0, 30), (600, 60), color=SOFT),
        button("RestartButton", "TRY AGAIN", call(CTRL, "restart_game_play"), (-140, -110), (250, 70)),
        button("HomeButton", "MENU", call(CTRL, "home"), (140, -110), (250, 70), BTN_GREY),
    ], beside_banner=True), alpha=0.65)
    complete = backdrop("LevelComplete", panel("Panel", (760, 580), [
        dialog_title("LEVEL COMPLETE!", y=235, size=48),
        node("Subtitle", [rect((0.5, 0.5), None, (0, 180), (640, 40)),
                          text("All passengers delivered on time", 24, "MiddleCenter", SOFT),
                          {"type": "ModeText", "passengerText": "All passengers delivered on time",
                           "cargoText": "All freight delivered on time"}]),
        # What this level paid, then the count-up of the coins now owned.
        node("EarnedRow", [rect((0.5, 0.5), None, (0, 112), (560, 70)), image("panel", [0.05, 0.08, 0.15, 0.9])], [
            label("EarnedTitle", "EARNED THIS LEVEL", 22, (-40, 0), (300, 40), "MiddleLeft", SOFT),
            node("EarnedText", [rect((0.5, 0.5), None, (130, 0), (220, 56)), text("+0", 38, "MiddleRight", GREEN_TEXT)]),
        ]),
        node("CoinRow", [rect((0.5, 0.5), None, (0, 32), (560, 80)), image("panel", [0.05, 0.08, 0.15, 0.9])], [
            node("CoinIcon", [rect((0, 0.5), None, (48, 0), (56, 56)), image("coin", WHITE, False)]),
            label("CoinTitle", "YOUR COINS", 22, (-90, 0), (200, 40), "MiddleLeft", SOFT),
            node("CoinText", [rect((0.5, 0.5), None, (130, 0), (220, 60)), text("0", 42, "MiddleRight", GOLD)]),
        ]),
        node("MileageRow", [rect((0.5, 0.5), None, (0, -50), (560, 70)), image("panel", [0.05, 0.08, 0.15, 0.9])], [
            label("MileageTitle", "MILEAGE", 22, (-90, 0), (200, 40), "MiddleLeft", SOFT),
            node("MileageText", [rect((0.5, 0.5), None, (130, 0), (220, 56)), text("0", 38, "MiddleRight", WHITE)]),
        ]),
        node("CongratsText", [rect((0.5, 0.5), None, (0, -115), (640, 40)),
                              text("Mileage bonus! +10000 coins", 26, "MiddleCenter", GREEN_TEXT)], active=False),
        button("NextButton", "NEXT", call(CTRL, "next_button_pressed"), (220, -210), (220, 70)),
        button("RestartButton", "REPLAY", call(CTRL, "restart_game_play"), (0, -210), (200, 70), BTN_BLUE),
        button("HomeButton", "MENU", call(CTRL, "home"), (-210, -210), (200, 70), BTN_GREY),
    ], beside_banner=True))
    rate = backdrop("RateUs", panel("Panel", (640, 320), [
        dialog_title("ENJOYING THE RIDE?", y=100, size=38),
        label("Text", "Tell other drivers what you think.", 24, (0, 20), (560, 50), color=SOFT),
        button("RateButton", "RATE US", call(CTRL, "rateUSButton"), (-130, -95), (220, 66), BTN_AMBER),
        button("NotNowButton", "NOT NOW", call(CTRL, "not_now_rate"), (130, -95), (220, 66), BTN_GREY),
    ], beside_banner=True))
    unlock = backdrop("UnlockNewTrain", panel("Panel", (660, 330), [
        dialog_title("NEW LOCOMOTIVE!", y=105, size=40),
        label("Text", "You have enough coins to buy a faster locomotive.", 24, (0, 20), (580, 70), color=SOFT),
        button("UnlockButton", "UNLOCK NOW", call(CTRL, "unlockNow"), (-140, -100), (250, 66), BTN_AMBER),
        button("NotNowButton", "NOT NOW", call(CTRL, "notNowUnlock_Train"), (140, -100), (220, 66), BTN_GREY),
    ], beside_banner=True), alpha=0.3)
    ticket = node("TicketCounterCutScene", [stretch(), image(None, [0.55, 0.75, 0.95, 1])], [
        node("Ground", [rect((0, 0), (1, 0.32), (0, 0), (0, 0)), image(None, [0.62, 0.6, 0.55, 1], False)]),
        node("Building", [rect((0.5, 0.32), None, (0, 170), (640, 340)), image(None, [0.86, 0.74, 0.56, 1], False)], [
            node("Roof", [rect((0.5, 1), None, (0, 20), (700, 50)), image(None, [0.48, 0.2, 0.16, 1], False)]),
            node("Sign", [rect((0.5, 1), None, (0, -60), (420, 64)), image("panel", [0.12, 0.22, 0.45, 1], False)], [
                label("Text", "TICKET OFFICE", 34, (0, 0), (400, 60), color=WHITE)]),
            node("WindowL", [rect((0.5, 0.5), None, (-150, -40), (180, 130)), image("panel", [0.3, 0.45, 0.6, 1], False)], [
                node("Clerk", [rect((0.5, 0), None, (0, 30), (50, 60)), image("disc", [0.9, 0.72, 0.58, 1], False)])]),
            node("WindowR", [rect((0.5, 0.5), None, (150, -40), (180, 130)), image("panel", [0.3, 0.45, 0.6, 1], False)], [
                node("Clerk", [rect((0.5, 0), None, (0, 30), (50, 60)), image("disc", [0.7, 0.5, 0.36, 1], False)])]),
        ]),
        node("Queue", [rect((0.5, 0.32), None, (0, 40), (600, 80))],
             [node("Person%d" % i, [rect((0.5, 0.5), None, (-240 + 80 * i, 0), (44, 90)),
                                    image("panel", [[0.85, 0.25, 0.2, 1], [0.2, 0.45, 0.8, 1], [0.25, 0.6, 0.3, 1],
                                                    [0.9, 0.7, 0.2, 1], [0.5, 0.3, 0.6, 1], [0.3, 0.3, 0.35, 1],
                                                    [0.8, 0.5, 0.2, 1]][i], False)]) for i in range(7)]),
        node("Caption", [rect((0.5, 0), None, (0, 60), (700, 60)), image("panel", NAVY, False)], [
            label("Text", "Passengers are buying their tickets...", 28, (0, 0), (680, 56), color=WHITE)]),
    ], active=False)
    loading = node("LoadingScreen", [stretch(), image(None, [0.06, 0.1, 0.2, 1])], [
        node("Glow", [rect((0.5, 0.5), None, (0, 60), (900, 900)), image("glow", [0.2, 0.45, 0.9, 0.35], False)]),
        label("Title", "TRACKWRIGHT", 84, (0, 110), (900, 110), color=WHITE),
        label("Subtitle", "Railway Driver", 30, (0, 40), (600, 40), color=GOLD),
        node("Bar", [rect((0.5, 0.5), None, (0, -60), (520, 22)), image("panel", [1, 1, 1, 0.15], False)], [
            node("Fill", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image("panel", [0.3, 0.85, 0.45, 1], False),
                          {"type": "Animator", "defaultState": "Grow",
                           "states": [{"name": "Grow", "motion": "Scale", "from": [0.05, 1, 1], "to": [1, 1, 1],
                                       "duration": 4.0}]}]),
        ]),
        node("Tip", [rect((0.5, 0.5), None, (0, -130), (1100, 40)), text("Hint: " + HINTS[0], 24, "MiddleCenter", SOFT),
                     {"type": "Hint_Populate_Data", "hint_data": HINTS}]),
        label("Loading", "Loading...", 26, (0, -200), (300, 40), color=SOFT),
    ], active=False)
    water = node("WaterOverlay", [stretch(), image(None, [0.25, 0.55, 0.85, 0.07], False)], active=False)
    return [water, ticket, objective, pause, failed, complete, rate, unlock, loading]


# ---------------------------------------------------------------- scene
# Allotments measured too short for the slowest locomotive: level 1's route takes train 0 about 200 s of
# driving plus the stop, and the tutorial level must be finishable with the first locomotive.
COUNTDOWN_FLOOR = {1: 300}


BRANCH_WORDS = {"left": "left", "straight": "straight on", "right": "right"}


def branches_text(choices):
    """The junctions' correct branches in the order the train meets them: "right, then straight on"."""
    return ", then ".join(BRANCH_WORDS.get(c, c) for c in choices)


def route_facts():
    """Objective and countdown of each level, as its route description states them. An objective's
    "{branches}" becomes the junctions' correct branches in order ("right, then left")."""
    objectives, times = [], []
    for n in range(1, 21):
        objective = ("Take the passengers to the last station, stopping where the line asks you to."
                     if n <= 10 else "Haul the freight to the yard before the clock runs out.")
        countdown = 180
        choices = []
        path = os.path.join(ROOT, "assets", "levels", "level%d.route" % n)
        if os.path.exists(path):
            for line in open(path):
                words = line.strip().split(None, 1)
                if len(words) == 2 and words[0] == "objective":
                    objective = json.loads(words[1])
                elif len(words) == 2 and words[0] == "countdown":
                    countdown = int(words[1])
                elif len(words) == 2 and words[0] == "junction":
                    named = dict(w.split("=", 1) for w in words[1].split("#", 1)[0].split() if "=" in w)
                    choices.append(named.get("correct", ""))
        objectives.append(objective.replace("{branches}", branches_text(choices)))
        times.append(max(countdown, COUNTDOWN_FLOOR.get(n, 0)))
    return objectives, times


def scene():
    objectives, times = route_facts()
    level_templates = [""] + ["Levels/Level%d" % n for n in range(1, 21)]
    train_templates = ["Trains/Train%d" % i for i in range(5)]
    controller = {
        "name": "GameplayController",
        "components": [
            {"type": "AudioSource", "clip": "Sounds/horn", "volume": 0.9},
            {"type": "Gameplay_Script_Handler",
             "objective_dailoug": "/Canvas/Dialogs/ObjectiveDialog",
             "objectiveText": objectives,
             "gp_1": HUD + "/gp_1", "gp_2": HUD + "/gp_2", "gp_3": HUD + "/gp_3",
             "loadingScreenObject": "/Canvas/Dialogs/LoadingScreen",
             "pause_dailoug": "/Canvas/Dialogs/PauseDialog",
             "level_fail": "/Canvas/Dialogs/LevelFailed",
             "failReasonText": "/Canvas/Dialogs/LevelFailed/Panel/Reason",
             "level_complete": "/Canvas/Dialogs/LevelComplete",
             "AccelerateTutorial": HUD + "/gp_1/AccelerateTutorial",
             "TurnRightTutorial": HUD + "/TurnRightTutorial",
             "BrakeTutorial": HUD + "/BrakeTutorial",
             "rate_us_dialoug": "/Canvas/Dialogs/RateUs",
             "openDoor_button": HUD + "/OpenDoorButton",
             "_hud": HUD,
             "speedText": HUD + "/SpeedPanel/SpeedText",
             "currentScoreText": HUD + "/ScorePanel/ScoreText",
             "currentLimit": HUD + "/LimitSign/LimitText",
             "totalTime_Aloted": times,
             "doors": ["Sprites/UI/doorOpen", "Sprites/UI/doorClosed"],
             "door_Open_button": HUD + "/OpenDoorButton/Icon",
             "otherDoor_OpenButton": HUD + "/OtherDoorButton",
             "directionLight": "/Sun",
             "CargoEnviornment": "/CargoEnviornment",
             "TransportEnviornment": "/TransportEnviornment",
             "waterEffect": "/WaterEffect",
             "waterEffect_image": "/Canvas/Dialogs/WaterOverlay",
             "TicketCounterCutScene": ["/Canvas/Dialogs/TicketCounterCutScene"],
             "mileageText": HUD + "/ScorePanel/MileageText",
             "Skip": HUD + "/SkipButton",
             "boardingPanel": HUD + "/BoardingPanel",
             "boardingText": HUD + "/BoardingPanel/BoardingText",
             "boardingFill": HUD + "/BoardingPanel/Bar/Fill",
             "HornButton": HUD + "/gp_2/HornButton",
             "congratsText": "/Canvas/Dialogs/LevelComplete/Panel/CongratsText",
             "milageText": "/Canvas/Dialogs/LevelComplete/Panel/MileageRow/MileageText",
             "coinText": "/Canvas/Dialogs/LevelComplete/Panel/CoinRow/CoinText",
             "coinsEarnedText": "/Canvas/Dialogs/LevelComplete/Panel/EarnedRow/EarnedText",
             "unlockNewTrain": "/Canvas/Dialogs/UnlockNewTrain",
             "hornClip": "Sounds/horn",
             "announcementClip": "Sounds/stationChime",
             "bufferClip": "Sounds/bufferHit",
             "nextStopText": HUD + "/NextStopPanel/NextStopText",
             "stopWindowPanel": HUD + "/StopWindowPanel",
             "stopWindowText": HUD + "/StopWindowPanel/StopWindowText",
             "stopWindowFill": HUD + "/StopWindowPanel/Bar/Fill",
             "junctionPanel": HUD + "/JunctionPanel",
             "junctionText": HUD + "/JunctionPanel/JunctionText",
             "junctionChoices": [HUD + "/JunctionPanel/" + n for n in ("Left", "Straight", "Right")],
             "levelTemplates": level_templates,
             "trainTemplates": train_templates},
            {"type": "TimeScript", "TimerText": HUD + "/TimerPanel/TimerText", "mm_ss": True},
            {"type": "PickUp_SecondStage", "doorOpen": HUD + "/OtherDoorButton"},
            {"type": "DrivingKeys", "hud": HUD, "confirmButtons": [
                "/Canvas/Dialogs/ObjectiveDialog/Panel/OkButton",
                "/Canvas/Dialogs/PauseDialog/Panel/ResumeButton",
                "/Canvas/Dialogs/RateUs/Panel/NotNowButton",
                "/Canvas/Dialogs/UnlockNewTrain/Panel/NotNowButton",
                "/Canvas/Dialogs/LevelComplete/Panel/NextButton",
                "/Canvas/Dialogs/LevelFailed/Panel/RestartButton",
                HUD + "/OpenDoorButton",
                HUD + "/OtherDoorButton",
            ]},
        ],
    }
    return {
        "name": "Level1",
        "objects": [
            {"prefab": "Fixtures/RunLongObjects"},
            {"name": "RenderSettings", "components": [
                {"type": "SceneRenderSettings", "ambientLight": [0.5, 0.52, 0.58, 1], "fog": False,
                 "fogColor": [0.7, 0.8, 0.88, 1], "fogDensity": 0.0025, "skyColor": [0.3, 0.55, 0.9, 1],
                 "horizonColor": [0.82, 0.9, 0.97, 1]}]},
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -20], "components": [
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 2500, "nearClipPlane": 0.3},
                {"type": "AudioListener"},
                {"type": "ChaseCamera", "distance": 27, "height": 8.5, "lookAhead": 14}]},
            # The day clock starts in the day, at the scene's own ambient light.
            # The day clock starts in the day, at the scene's own ambient light; an evening level hands the
            # sun to the two components after it (LevelSky), which turn it down to the horizon and light
            # the sky from its height.
            {"prefab": "Scenery/Sun", "name": "Sun", "components": [
                {"type": "DayNightController1", "currentCycleTime": 700, "currentPhase": "Day",
                 "fullLight": [0.5, 0.52, 0.58, 1]},
                {"type": "DayNightController", "enabled": False, "sun": "/Sun", "currentTimeOfDay": 0.715},
                {"type": "AutoIntensity", "enabled": False, "maxIntensity": 1.25, "minIntensity": 0.0,
                 "minPoint": -0.12, "maxAmbient": 1.0, "minAmbient": 0.3, "minAmbientPoint": -0.25,
                 "nightDayColor": [[0.30, 0.32, 0.52, 1], [1.0, 0.55, 0.32, 1], [1.0, 0.78, 0.55, 1],
                                   [1.0, 0.95, 0.86, 1]],
                 "nightDayFogColor": [[0.12, 0.12, 0.24, 1], [0.85, 0.55, 0.42, 1], [0.78, 0.80, 0.84, 1]],
                 "fogDensityCurve": [0.0045, 0.0022, 0.0015], "fogScale": 1.0,
                 "nightDaySkyColor": [[0.06, 0.07, 0.2, 1], [0.36, 0.32, 0.55, 1], [0.42, 0.55, 0.82, 1],
                                      [0.32, 0.55, 0.86, 1]],
                 "nightDayHorizonColor": [[0.16, 0.12, 0.26, 1], [0.98, 0.52, 0.30, 1], [0.98, 0.78, 0.55, 1],
                                          [0.78, 0.86, 0.92, 1]]}]},
            {"prefab": "Scenery/TransportEnviornment", "name": "TransportEnviornment"},
            {"prefab": "Scenery/CargoEnviornment", "name": "CargoEnviornment"},
            {"prefab": "Scenery/WaterEffect", "name": "WaterEffect"},
            {"name": "Canvas", "components": [
                {"type": "RectTransform"},
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
             "children": [driving_display(), node("Dialogs", [stretch()], dialogs())]},
            controller,
        ],
    }


def main():
    out_root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    out = os.path.join(out_root, "assets", "scenes", "Level1.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", out)


if __name__ == "__main__":
    sys.exit(main())
