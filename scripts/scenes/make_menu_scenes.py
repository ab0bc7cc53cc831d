#!/usr/bin/env python3
"""Writes assets/scenes/Menu.json and assets/scenes/Splash.json: the menu scene's screens and showcase,
laid out here once so that twenty level buttons and seven day tiles stay consistent. Run it after a
layout change and commit what it writes: the JSON is what the game loads, and the test generated_files
fails while the two differ.

Usage: make_menu_scenes.py [OUT]   (writes under OUT/assets, default the repository)
"""
import json
import pathlib
import sys

from loading_hints import HINTS

ROOT = pathlib.Path(__file__).resolve().parents[2]
C = "/Canvas"
MENU = "/MenuController"
NAVY = [0.05, 0.10, 0.20, 0.92]
PANEL = [0.09, 0.15, 0.27, 0.96]
GOLD = [1.0, 0.82, 0.25, 1]
WHITE = [1, 1, 1, 1]


def rect(pos=(0, 0), size=(100, 40), anchor=(0.5, 0.5), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
        return r
    r.update(anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot or (0.5, 0.5)),
             anchoredPosition=list(pos), sizeDelta=list(size))
    return r


def image(color=WHITE, sprite=None, raycast=True):
    c = {"type": "UiImage", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(t, size=22, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}


def obj(name, comps, children=(), active=True):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, t, pos, size, font=22, color=WHITE, align="MiddleCenter", anchor=(0.5, 0.5), pivot=None):
    return obj(name, [rect(pos, size, anchor, pivot), text(t, font, color, align)])


def binding(target, method, arg=None):
    b = {"target": target, "method": method}
    if isinstance(arg, int):
        b.update(argKind="Int", intArg=arg)
    return b


def button(name, caption, pos, size, calls, sprite="MenuSprites/ButtonGreen", font=26, anchor=(0.5, 0.5),
           active=True, interactable=True, children=()):
    comps = [rect(pos, size, anchor), image(WHITE, sprite),
             {"type": "Button", "interactable": interactable, "onClick": calls}]
    kids = [obj("Text", [rect(stretch=True), text(caption, font, WHITE)])] if caption else []
    return obj(name, comps, kids + list(children), active)


def backdrop(name="Backdrop", color=NAVY):
    return obj(name, [rect(stretch=True), image(color, "MenuSprites/Backdrop")])


def panel(name, children, active=False, comps=()):
    return obj(name, [rect(stretch=True)] + list(comps), children, active)


def coin_bar(name, text_name, pos, anchor=(0, 1)):
    return obj(name, [rect(pos, (230, 52), anchor, (0, 1)), image([0, 0, 0, 0.45])], [
        obj("Coin", [rect((8, 0), (40, 40), (0, 0.5), (0, 0.5)), image(WHITE, "MenuSprites/Coin", False)]),
        obj(text_name, [rect((56, 0), (170, 44), (0, 0.5), (0, 0.5)), text("0", 28, GOLD, "MiddleLeft")]),
    ])


def back_button(path_target=MENU, y=-50):
    return button("Back", "BACK", (90, y), (150, 56), [binding(path_target, "backButton")],
                  "MenuSprites/ButtonRed", 24, anchor=(0, 1))


# ---------------------------------------------------------------- screens

main_menu = panel("MainMenu", [
    # The side panel spans the screen's height at the left.
    obj("SidePanel", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                       "sizeDelta": [500, 0]}, image([0.03, 0.07, 0.15, 0.80], "MenuSprites/Backdrop")]),
    label("Title", "TRACKWRIGHT", (40, -96), (420, 70), 56, GOLD, "MiddleLeft", (0, 1), (0, 0.5)),
    label("Subtitle", "Railway Driver", (44, -146), (400, 36), 24, [0.85, 0.9, 1, 1], "MiddleLeft", (0, 1), (0, 0.5)),
    coin_bar("CoinBar", "TotalCoins", (40, -186)),
    obj("MileageBar", [rect((280, -186), (180, 52), (0, 1), (0, 1)), image([0, 0, 0, 0.45])], [
        label("MileageLabel", "Mileage", (10, 0), (90, 40), 20, [0.8, 0.85, 0.95, 1], "MiddleLeft", (0, 0.5), (0, 0.5)),
        label("TotalMileage", "0", (100, 0), (76, 40), 26, WHITE, "MiddleLeft", (0, 0.5), (0, 0.5)),
    ]),
    button("PlayButton", "PLAY", (250, 30), (420, 88), [binding(MENU, "playButton")], font=42, anchor=(0, 0.5)),
    button("StoreButton", "STORE", (250, -64), (420, 62), [binding(MENU, "LoadStore")], "MenuSprites/ButtonOrange", anchor=(0, 0.5)),
    button("DailyRewardButton", "DAILY REWARD", (250, -138), (420, 62), [binding(MENU, "OpenDailyReward")], "MenuSprites/ButtonBlue", anchor=(0, 0.5)),
    button("SettingsButton", "SETTINGS", (250, -212), (420, 62), [binding(MENU, "settingsDialoug", 1)], "MenuSprites/ButtonGrey", anchor=(0, 0.5)),
    button("RateButton", "RATE US", (110, 46), (130, 44), [binding(MENU, "rateUSButton")], "MenuSprites/ButtonGrey", 18, anchor=(0, 0)),
    button("MoreAppsButton", "MORE GAMES", (250, 46), (130, 44), [binding(MENU, "moreAppsButton")], "MenuSprites/ButtonGrey", 18, anchor=(0, 0)),
    button("PrivacyButton", "PRIVACY", (390, 46), (130, 44), [binding(MENU, "privacyPolicy")], "MenuSprites/ButtonGrey", 18, anchor=(0, 0)),
], active=True)


def mode_card(name, title, sub, x, method, sprite):
    return obj(name, [rect((x, -10), (400, 300)), image(PANEL), {"type": "Button", "onClick": [binding(MENU, method)]}], [
        obj("Band", [rect((0, 110), (400, 80)), image(WHITE, sprite, False)]),
        label("Title", title, (0, 110), (380, 60), 30, WHITE),
        label("Levels", sub, (0, 20), (380, 40), 24, GOLD),
        label("About", "Drive the route, stop at the stations\nand keep to the limits." if "PASS" in title else
              "Haul the freight through the junctions\nwith the cargo locomotive.", (0, -60), (360, 80), 18, [0.85, 0.9, 1, 1]),
    ])


mode_choice = panel("ModeChoice", [
    backdrop(),
    label("Heading", "CHOOSE A MODE", (0, -70), (800, 60), 44, GOLD, anchor=(0.5, 1)),
    mode_card("TransportCard", "PASSENGER", "Levels 1 - 10", -220, "playTransport", "MenuSprites/ButtonBlue"),
    mode_card("CargoCard", "CARGO", "Levels 11 - 20", 220, "playCargo", "MenuSprites/ButtonOrange"),
    back_button(),
])

TS = C + "/TrainSelection"
train_ui = panel("TrainSelection", [
    obj("TopBand", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                     "sizeDelta": [0, 110]}, image([0.02, 0.05, 0.12, 0.7])]),
    label("Heading", "CHOOSE YOUR LOCOMOTIVE", (0, -55), (800, 60), 40, GOLD, anchor=(0.5, 1)),
    coin_bar("CoinBar", "TotalCoins", (20, -130)),
    button("LeftArrow", "", (90, 0), (96, 96), [{"target": "/TrainSelector", "method": "Left_pressed"}], "MenuSprites/ArrowLeft", anchor=(0, 0.5), active=False),
    button("RightArrow", "", (-90, 0), (96, 96), [{"target": "/TrainSelector", "method": "Right_pressed"}], "MenuSprites/ArrowRight", anchor=(1, 0.5)),
    obj("Lock", [rect((0, 40), (120, 120)), image(WHITE, "MenuSprites/Lock", False)], active=False),
    obj("PriceTag", [rect((0, 150), (260, 60), (0.5, 0)), image([0, 0, 0, 0.6])], [
        obj("Coin", [rect((-90, 0), (40, 40)), image(WHITE, "MenuSprites/Coin", False)]),
        label("Price", "0", (20, 0), (170, 50), 32, GOLD, "MiddleLeft"),
    ], active=False),
    button("SelectButton", "SELECT", (0, 70), (300, 76), [binding(MENU, "LoadLevelselection")], font=34, anchor=(0.5, 0)),
    button("BuyButton", "BUY", (0, 70), (300, 76), [{"target": "/TrainSelector", "method": "unlockTrain"}], "MenuSprites/ButtonOrange", 34, anchor=(0.5, 0), active=False),
    back_button(),
])


def level_grid(first, x0, y0):
    buttons = []
    for i in range(10):
        n = first + i
        col, row = i % 5, i // 5
        lock = obj("Lock", [rect((44, -44), (40, 40)), image([1, 1, 1, 0.95], "MenuSprites/Lock", False)])
        b = button("Level%d" % n, "", (x0 + col * 170, y0 - row * 170), (140, 140),
                   [binding(MENU, "PlayLevel", n)], "MenuSprites/ButtonBlue", interactable=False,
                   children=[obj("Number", [rect((0, 30), (140, 60)), text(str(n), 44, WHITE)]),
                             obj("Text", [rect((0, -42), (140, 30)), text("LEVEL", 18, [0.85, 0.9, 1, 1])]), lock])
        b["components"].append({"type": "LevelButtonLock", "lockIcon": "%s/Level%d/Lock" % ("{grid}", n)})
        buttons.append(b)
    return buttons


def level_panel(name, heading, first, watch_method, watch_name):
    grid = level_grid(first, -340, 90)
    # The cargo control carries its own reward listener; the transport one is the menu's.
    target = MENU if watch_method == "watchVideo" else C + "/" + name + "/" + watch_name
    watch = button(watch_name, "WATCH VIDEO: UNLOCK NEXT LEVEL", (0, 60), (520, 64), [binding(target, "watchVideo")],
                   "MenuSprites/ButtonOrange", 22, anchor=(0.5, 0))
    if target != MENU:
        watch["components"].append({"type": "CargoVideoReward"})
    path = C + "/" + name + "/Grid"
    for b in grid:
        b["components"][-1]["lockIcon"] = b["components"][-1]["lockIcon"].replace("{grid}", path)
    return panel(name, [
        backdrop(),
        # The level selections show the banner along the top: heading and back sit below it.
        label("Heading", heading, (0, -110), (800, 60), 44, GOLD, anchor=(0.5, 1)),
        obj("Grid", [rect(stretch=True)], grid),
        watch,
        back_button(y=-100),
    ])


level_selection = level_panel("LevelSelection", "PASSENGER LEVELS", 1, "watchVideo", "WatchVideo")
cargo_selection = level_panel("CargoLevelSelection", "CARGO LEVELS", 11, "cargoReward", "WatchVideoCargo")

store = panel("Store", [
    backdrop(),
    label("Heading", "STORE", (0, -70), (800, 60), 48, GOLD, anchor=(0.5, 1)),
    coin_bar("CoinBar", "TotalCoins", (20, -110)),
    obj("VideoOffer", [rect((0, 0), (460, 320)), image(PANEL)], [
        obj("Coin", [rect((0, 70), (120, 120)), image(WHITE, "MenuSprites/Coin", False)]),
        label("Amount", "+1000 COINS", (0, -20), (420, 50), 36, GOLD),
        label("About", "Watch a short video to earn coins", (0, -60), (420, 30), 20, [0.85, 0.9, 1, 1]),
        button("WatchVideo", "WATCH VIDEO", (0, -115), (300, 64), [{"target": C + "/Store", "method": "watchVideo"}], "MenuSprites/ButtonGreen", 28),
    ]),
    back_button(),
], comps=[{"type": "StoreButton_Handler"}])

SD = C + "/SettingsDialog/Window"


def slider(name, y, method):
    p = SD + "/" + name
    return obj(name, [rect((60, y), (320, 28)), image([0.15, 0.18, 0.25, 1]),
                      {"type": "Slider", "fillRect": p + "/Fill Area/Fill", "handleRect": p + "/Handle Slide Area/Handle",
                       "targetGraphic": p + "/Handle Slide Area/Handle", "minValue": 0, "maxValue": 1, "value": 1,
                       "onValueChanged": [{"target": "/RunLongObjects/SoundManager", "method": method, "argKind": "Float", "dynamic": True}]}], [
        label("Label", name.replace("Slider", ""), (-240, 0), (140, 28), 24, WHITE, "MiddleRight"),
        obj("Fill Area", [rect(stretch=True)], [obj("Fill", [rect(stretch=True), image(GOLD, raycast=False)])]),
        obj("Handle Slide Area", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, 0]}],
            [obj("Handle", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [24, 12]}, image(WHITE)])]),
    ])


def quality(name, caption, x, level, sprite):
    return button(name, caption, (x, -70), (150, 56), [binding(MENU, "changeQuality_Settings", level)], sprite, 22)


settings = obj("SettingsDialog", [rect(stretch=True), image([0, 0, 0, 0.6])], [
    obj("Window", [rect((0, 0), (620, 440)), image(PANEL)], [
        label("Heading", "SETTINGS", (0, 180), (500, 50), 38, GOLD),
        slider("VolumeSlider", 90, "set_AudioListinerVolume"),
        slider("MusicSlider", 30, "set_AudioListinerMusic"),
        label("QualityLabel", "Graphics quality", (0, -20), (500, 36), 24, WHITE),
        quality("LowButton", "LOW", -170, 1, "MenuSprites/QualityLowUnselected"),
        # The engine starts at its configured level (3), which is the medium choice.
        quality("MediumButton", "MEDIUM", 0, 2, "MenuSprites/QualityMediumSelected"),
        quality("HighButton", "HIGH", 170, 3, "MenuSprites/QualityHighUnselected"),
        button("CloseButton", "CLOSE", (0, -170), (220, 60), [binding(MENU, "settingsDialoug", 0)], "MenuSprites/ButtonRed", 24),
    ]),
], active=False)

DR = "/DailyRewards/Canvas/Window"
UNITS = ["Coins"] * 7
AMOUNTS = [100, 150, 200, 250, 300, 400, 1000]


def tile(day):
    x = -300 + (day - 1) * 100
    return obj("Day%d" % day, [rect((x, 0), (90, 150)), image([0.2, 0.25, 0.33, 1])], [
        obj("Day", [rect((0, 52), (90, 30)), text("Day %d" % day, 18, WHITE)]),
        obj("Coin", [rect((0, 5), (44, 44)), image(WHITE, "MenuSprites/Coin", False)]),
        obj("Amount", [rect((0, -45), (90, 44)), text(str(AMOUNTS[day - 1]), 17, WHITE)]),
        obj("Tick", [rect((0, -66), (90, 8)), image([0.3, 0.9, 0.4, 1], raycast=False)], active=False),
    ])


daily = {"name": "DailyRewards", "components": [
    {"type": "DailyRewardsWindow", "windowRoot": DR, "rewardPanel": DR + "/RewardPanel",
     "rewardText": DR + "/RewardPanel/Text", "rewardImage": DR + "/RewardPanel/Image",
     "claimButton": DR + "/Panel/ClaimButton", "statusText": DR + "/Panel/Status",
     "tiles": [DR + "/Panel/Tiles/Day%d" % d for d in range(1, 8)],
     "units": UNITS, "rewards": AMOUNTS, "sprites": ["MenuSprites/Coin"] * 7, "keepOpen": False},
    {"type": "IntegrationDailyRewards"}], "children": [
    obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 20}], [
        obj("Window", [rect(stretch=True), image([0, 0, 0, 0.6])], [
            obj("Panel", [rect((0, 0), (780, 440)), image(PANEL)], [
                label("Heading", "DAILY REWARD", (0, 180), (600, 50), 40, GOLD),
                label("Status", "", (0, 125), (700, 36), 22, [0.85, 0.9, 1, 1]),
                obj("Tiles", [rect(stretch=True)], [tile(d) for d in range(1, 8)]),
                button("ClaimButton", "CLAIM", (-120, -160), (220, 64), [{"target": "/DailyRewards", "method": "claimButtonClick"}], font=30),
                button("CloseButton", "CLOSE", (120, -160), (220, 64), [{"target": "/DailyRewards", "method": "closeButton"}], "MenuSprites/ButtonRed", 26),
                button("CloseWindowButton", "X", (-34, -34), (52, 52), [{"target": "/DailyRewards", "method": "closeWindowButton"}], "MenuSprites/ButtonRed", 26, anchor=(1, 1)),
            ]),
            obj("RewardPanel", [rect((0, 0), (480, 320)), image([0.12, 0.2, 0.36, 1])], [
                obj("Image", [rect((0, 60), (110, 110)), image(WHITE, "MenuSprites/Coin", False)]),
                label("Text", "", (0, -30), (440, 50), 32, GOLD),
                button("OkButton", "OK", (0, -110), (200, 60), [{"target": "/DailyRewards", "method": "closeRewardPanel"}], font=28),
            ], active=False),
        ]),
    ]),
]}

loading = obj("LoadingScreen", [rect(stretch=True), image([0.03, 0.07, 0.15, 1])], [
    label("Title", "TRACKWRIGHT", (0, 60), (800, 80), 64, GOLD),
    label("Loading", "Loading...", (0, -30), (600, 40), 30, WHITE),
    obj("Hint", [rect((0, 80), (1100, 36), (0.5, 0)), text("Hint: " + HINTS[0], 22, [0.8, 0.85, 0.95, 1]),
                 {"type": "Hint_Populate_Data", "hint_data": HINTS}]),
], active=False)

canvas = obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 10}],
             [main_menu, mode_choice, train_ui, level_selection, cargo_selection, store, settings, loading])


# ---------------------------------------------------------------- showcase and controller

SPOT_X = [0, 14, 28, 42]
showcase = []
for i, x in enumerate(SPOT_X):
    showcase.append({"name": "Locomotive%d" % i, "position": [x, 0.3, 0], "rotation": [0, 90, 0],
                     "components": [{"type": "MeshRenderer", "mesh": "Models/MenuLocomotive%d" % i}]})
    showcase.append({"name": "Spot%d" % i, "position": [x - 5.5, 3.2, -9.5]})
for k in range(-2, 12):
    showcase.append({"name": "track (%d)" % k, "position": [k * 5.0, 0, 0], "rotation": [0, 90, 0],
                     "components": [{"type": "MeshRenderer", "mesh": "Models/StraightTrack", "isStatic": True}]})
for i, x in enumerate(SPOT_X):
    showcase.append({"name": "platform (%d)" % i, "position": [x, 0, 4.2], "rotation": [0, 90, 0],
                     "components": [{"type": "MeshRenderer", "mesh": "Models/StationPlatform", "isStatic": True}]})
for i, (x, z) in enumerate([(-8, 14), (6, 18), (20, 13), (34, 19), (48, 15), (-4, 26), (26, 28), (56, 24)]):
    showcase.append({"name": "tree (%d)" % i, "position": [x, 0, z],
                     "components": [{"type": "MeshRenderer", "mesh": "Models/Tree", "isStatic": True}]})
for i, (x, z) in enumerate([(12, 24), (40, 26)]):
    showcase.append({"name": "house (%d)" % i, "position": [x, 0, z], "rotation": [0, 180, 0],
                     "components": [{"type": "MeshRenderer", "mesh": "Models/House", "isStatic": True}]})

menu_controller = {"name": "MenuController", "components": [{
    "type": "Menus_Script_Handler",
    "loadingScreenObject": C + "/LoadingScreen",
    "main_menu_screen": C + "/MainMenu",
    "level_selection": C + "/LevelSelection",
    "levelSelectionCargo": C + "/CargoLevelSelection",
    "levelType": C + "/ModeChoice",
    "settings_Dialoug": C + "/SettingsDialog",
    "lowButton": SD + "/LowButton", "mediumButton": SD + "/MediumButton", "highButton": SD + "/HighButton",
    "level": [C + "/LevelSelection/Grid/Level%d" % n for n in range(1, 11)] +
             [C + "/CargoLevelSelection/Grid/Level%d" % n for n in range(11, 21)],
    "enableHints_loadingScreen": True,
    "TrainSelectionstuff": [TS, "/TrainSelector"],
    "StoreStuff": C + "/Store",
    "lockImage": TS + "/Lock", "selectButton": TS + "/SelectButton", "unlockTrain_Button": TS + "/BuyButton",
    "totalCoins_Text": C + "/MainMenu/CoinBar/TotalCoins",
    "totalMilage_Text": C + "/MainMenu/MileageBar/TotalMileage",
    "totalCoins_Text_Store": C + "/Store/CoinBar/TotalCoins",
    "watchVid": C + "/LevelSelection/WatchVideo",
    "watchVideoCargoLevels": C + "/CargoLevelSelection/WatchVideoCargo",
    "DailyRewardWindow": DR,
    "graphicsSettings_Buttons_Selected": ["MenuSprites/QualityLowSelected", "MenuSprites/QualityMediumSelected", "MenuSprites/QualityHighSelected"],
    "graphicsSettings_Buttons_UnSelected": ["MenuSprites/QualityLowUnselected", "MenuSprites/QualityMediumUnselected", "MenuSprites/QualityHighUnselected"],
}]}

train_selector = {"name": "TrainSelector", "active": False, "components": [{
    "type": "TrainSelectionScript",
    "camerapositions": ["/Showcase/Spot%d" % i for i in range(4)],
    "mainCamera": "/Main Camera",
    "leftbutton": TS + "/LeftArrow", "rightbutton": TS + "/RightArrow",
    "totalCoins_Text": TS + "/CoinBar/TotalCoins",
    "coinsRequired": TS + "/PriceTag/Price",
}]}

menu = {"name": "Menu", "objects": [
    {"prefab": "Fixtures/RunLongObjects"},
    {"prefab": "Ads/ConsentDialog"},
    {"name": "Main Camera", "tag": "MainCamera", "position": [-5.5, 3.2, -9.5], "rotation": [10, 28, 0],
     "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400}, {"type": "AudioListener"}]},
    {"name": "Directional Light", "position": [0, 30, 0], "rotation": [45, -35, 0],
     "components": [{"type": "Light", "intensity": 1.1}]},
    {"name": "RenderSettings", "components": [{"type": "SceneRenderSettings", "ambientLight": [0.5, 0.52, 0.58, 1],
                                                "fog": True, "fogColor": [0.75, 0.82, 0.9, 1], "fogDensity": 0.008}]},
    {"name": "Ground", "position": [20, -0.02, 10], "scale": [60, 1, 40],
     "components": [{"type": "MeshRenderer", "mesh": "Meshes/GroundPlane", "color": [0.36, 0.56, 0.25, 1], "isStatic": True}]},
    {"name": "Showcase", "children": showcase},
    menu_controller,
    train_selector,
    daily,
    {"name": "DailyNotification", "components": [{"type": "DailyNotification", "Hours": 24,
        "MessageText": "Your trains are waiting! Come back and claim today's reward."}]},
    canvas,
]}

splash = {"name": "Splash", "objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Splash", "components": [{"type": "SplashVideo", "morvaneSplash": True}]},
]}

out_root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT
(out_root / "assets" / "scenes").mkdir(parents=True, exist_ok=True)
for name, doc in (("Menu", menu), ("Splash", splash)):
    path = out_root / "assets" / "scenes" / (name + ".json")
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print("wrote", path)
