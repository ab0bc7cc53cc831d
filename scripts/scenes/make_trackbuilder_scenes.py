#!/usr/bin/env python3
"""Writes the track builder's four scenes (assets/scenes) and its built-in layouts (assets/layouts).

The scenes are data; this script only saves typing the 140 tiles and the palette by hand. Run it again after
changing it and commit what it writes; the test generated_files fails while they differ.

Usage: make_trackbuilder_scenes.py [OUT]   (writes under OUT/assets, default the repository)
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COLS, ROWS = 14, 10
GRID_Y = -200.0

RAIL_PARTS = (["railStraight_0", "railStraight_1"] + [f"railCurve_{d}" for d in range(4)] +
              [f"railSwich_{d}" for d in range(4)] + ["railCross_0", "railStation_0", "railStation_1"] +
              [f"railEnd_{d}" for d in range(4)] + ["roadCross_0", "roadCross_1"] +
              [f"railStart_train@{n}@_{d}" for n in range(4) for d in range(4)])
ROAD_PARTS = ["road_0", "road_1", "road_car_0", "road_car_1"]
PARTS = RAIL_PARTS + ROAD_PARTS


def rect(amin, amax, size, pos=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": list(size),
         "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def text(name, value, size, amin=(0, 0), amax=(1, 1), sz=(0, 0), pos=(0, 0), colour=(1, 1, 1, 1), align="MiddleCenter"):
    return {"name": name, "components": [rect(amin, amax, sz, pos),
                                         {"type": "Text", "text": value, "fontSize": size, "color": list(colour),
                                          "alignment": align, "raycastTarget": False}]}


def button(name, label, amin, amax, size, pos, method="gotButtonClick", colour=(0.20, 0.45, 0.70, 1), target=None):
    bridge = {"type": "KXUIButtonMessageForUUI", "functionToCall": method}
    if target:
        bridge["toSendGameObject"] = target
    else:
        bridge["wantAutoFind"] = True
    return {"name": name, "components": [rect(amin, amax, size, pos), {"type": "UiImage", "color": list(colour)},
                                         {"type": "Button"}, bridge],
            "children": [text("Label", label, 18)]}


def common_world():
    return [
        {"name": "Directional Light", "position": [70, 80, 20], "rotation": [50, -30, 0],
         "components": [{"type": "Light", "intensity": 1.05}]},
        {"name": "RenderSettings", "components": [{"type": "SceneRenderSettings", "ambientLight": [0.45, 0.47, 0.52, 1],
                                                   "fog": True, "fogColor": [0.72, 0.8, 0.86, 1], "fogDensity": 0.003}]},
        {"name": "Ground", "position": [65, -0.05, 45], "scale": [40, 1, 40],
         "components": [{"type": "MeshRenderer", "mesh": "Meshes/GroundPlane", "color": [0.36, 0.56, 0.25, 1], "isStatic": True}]},
    ]


def prefabs():
    return {"name": "Prefabs", "active": False, "children": [
        {"prefab": "TrainPrefabs/trainLocomotor", "name": "trainLocomotor"},
        {"prefab": "TrainPrefabs/trainVagon", "name": "trainVagon"},
        {"prefab": "TrackBuilder/playerCar", "name": "playerCar"},
        {"prefab": "TrackBuilder/MainCameraTrain", "name": "MainCameraTrain", "active": False},
        {"prefab": "TrackBuilder/CompleteRealBaseTrack", "name": "CompleteRealBaseTrack"},
    ]}


def grid(name="StationPanel", active=True, tiles=COLS * ROWS):
    children = []
    for i in range(tiles):
        c, r = i % COLS, i // COLS
        children.append({"prefab": "TrackBuilder/Tile", "name": f"base({i})",
                         "position": [c - (COLS - 1) / 2, r - (ROWS - 1) / 2, 0]})
    return {"name": name, "active": active, "position": [0, GRID_Y, 0],
            "components": [{"type": "KXRailStationController"}], "children": children}


def grid_camera(active=True, clear="SolidColor", rect_=(0, 0, 1, 1)):
    return {"name": "GridCamera", "tag": "MainCamera", "active": active, "position": [0, GRID_Y - 0.4, -10],
            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 6.6, "nearClipPlane": 0.3,
                            "farClipPlane": 40, "cullingMask": 256, "depth": 1, "clearFlags": clear,
                            "backgroundColor": [0.11, 0.16, 0.22, 1], "rect": list(rect_)},
                           {"type": "AudioListener"}]}


def run_fields():
    return {"carPrefab": "/Prefabs/playerCar", "trainPrefab": "/Prefabs/trainLocomotor",
            "vagonPrefab": "/Prefabs/trainVagon", "MainCameraTrainPrefab": "/Prefabs/MainCameraTrain",
            "CompleteRealBaseTrack": "/Prefabs/CompleteRealBaseTrack", "baseStationController": "/StationPanel",
            "updateStationPanel": True}


def speed_panel(path, open_at_start=False):
    return {"name": "PanelTrainSpeed", "components": [
        rect((1, 0.5), (1, 0.5), (150, 200), (90, -40)), {"type": "UiImage", "color": [0.12, 0.17, 0.24, 0.9]},
        {"type": "KXUIDragAndHide", "moveMode": "RightToLeft", "menuBlockerOpen": path + "/MarkOpen",
         "menuBlockerClose": path + "/MarkClose", "openAtStart": open_at_start}],
        "children": [text("Title", "Speed", 18, (0, 1), (1, 1), (0, 30), (0, -20)),
                     button("TrainSpeedUp", "Faster", (0.5, 0.5), (0.5, 0.5), (120, 52), (0, 20), "gotClickOnTrainSpeed"),
                     button("TrainSpeedDown", "Slower", (0.5, 0.5), (0.5, 0.5), (120, 52), (0, -45), "gotClickOnTrainSpeed",
                            (0.65, 0.30, 0.20, 1))]}


def marks():
    return [{"name": "MarkOpen", "components": [rect((1, 0.5), (1, 0.5), (10, 10), (-10, 0))]},
            {"name": "MarkClose", "components": [rect((1, 0.5), (1, 0.5), (10, 10), (20, 0))]}]


def slider(name, label, lo, hi, value, pos):
    path = "/GameController/Canvas/BottomBar/" + name
    return {"name": name, "components": [rect((1, 0.5), (1, 0.5), (130, 11), pos), {"type": "UiImage", "color": [0.30, 0.34, 0.40, 1]},
                                         {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
                                          "handleRect": path + "/Handle Slide Area/Handle",
                                          "onValueChanged": [{"target": "/GameController", "method": "SliderCameraZoom", "argKind": "Object",
                                                              "objectArg": path}]},
                                         {"type": "EventTrigger",
                                          "onPointerEnter": [{"target": "/GameController", "method": "OnSliderCameraZoomSliderPointerEnter"}],
                                          "onPointerExit": [{"target": "/GameController", "method": "OnSliderCameraZoomSliderPointerExit"}]}],
            "children": [text("Label", label, 13, (0, 0.5), (0, 0.5), (60, 18), (-34, 0), (0.8, 0.85, 0.9, 1)),
                         {"name": "Handle Slide Area", "components": [rect((0, 0), (1, 1), (-14, 0))], "children": [
                             {"name": "Handle", "components": [rect((0, 0), (0, 1), (14, 10)), {"type": "UiImage", "color": [0.9, 0.92, 0.95, 1]}]}]}]}


def saved_tracks_list():
    # More layouts than the panel holds scroll (wheel, drag, or the bar at the right edge); the viewport
    # below the title clips the list.
    root = "/GameController/Canvas/ScrollViewCreatedDataView"
    return {"name": "ScrollViewCreatedDataView", "components": [
        rect((1, 0), (1, 1), (252, -130), (-126, 9)), {"type": "UiImage", "color": [0.12, 0.17, 0.24, 0.92]},
        {"type": "ScrollRect", "content": root + "/ListViewport/ContentCreatedassetDataRoot", "viewport": root + "/ListViewport",
         "horizontal": False, "verticalScrollbar": root + "/Scrollbar", "scrollSensitivity": 40}],
        "children": [text("Title", "Saved tracks", 18, (0, 1), (1, 1), (0, 26), (0, -14)),
                     {"name": "ListViewport", "components": [rect((0, 0), (1, 1), (-16, -36), (-2, -12)), {"type": "RectMask2D"}],
                      "children": [{"name": "ContentCreatedassetDataRoot", "components": [
                          rect((0, 1), (1, 1), (0, 0), (0, 0), pivot=(0.5, 1)),
                          {"type": "VerticalLayoutGroup", "spacing": 6},
                          {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]},
                     {"name": "Scrollbar", "components": [
                         rect((1, 0), (1, 1), (6, -36), (-4, -12)), {"type": "UiImage", "color": [0.20, 0.25, 0.33, 1]},
                         {"type": "Scrollbar", "direction": "BottomToTop", "size": 1, "value": 1,
                          "handleRect": root + "/Scrollbar/Handle"}],
                      "children": [{"name": "Handle", "components": [rect((0, 0), (1, 1), (0, 0)),
                                                                     {"type": "UiImage", "color": [0.62, 0.68, 0.76, 1]}]}]}]}


def editor_scene():
    palette = [{"prefab": f"TrackBuilder/Palette/{p}", "name": p} for p in PARTS]
    canvas = {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "TopBar", "components": [rect((0, 1), (1, 1), (0, 56), (0, -28)), {"type": "UiImage", "color": [0.10, 0.14, 0.20, 0.95]}],
         "children": [text("Title", "Track Builder", 24, (0, 0), (0, 1), (260, 0), (140, 0)),
                      {"name": "InputFieldTrackName", "components": [rect((0.5, 0.5), (0.5, 0.5), (300, 38), (-60, 0)),
                                                                     {"type": "UiImage", "color": [0.95, 0.96, 0.98, 1]},
                                                                     {"type": "InputField", "characterLimit": 100, "textComponent": "/GameController/Canvas/TopBar/InputFieldTrackName/Text",
                                                                      "placeholder": "/GameController/Canvas/TopBar/InputFieldTrackName/Placeholder"}],
                       "children": [text("Text", "", 18, colour=(0.1, 0.1, 0.12, 1)),
                                    text("Placeholder", "Track name", 18, colour=(0.5, 0.5, 0.55, 1))]},
                      button("ButtonHelp", "Help", (1, 0.5), (1, 0.5), (90, 38), (-60, 0), "gotButtonController",
                             colour=(0.35, 0.38, 0.45, 1), target="/HelpCanvas/PanelSettingsHelp"),
                      button("ButtonSaveRailTrack", "Save", (0.5, 0.5), (0.5, 0.5), (110, 38), (160, 0), colour=(0.22, 0.55, 0.30, 1))]},
        {"name": "PanelTrackPartChoice", "components": [rect((0, 0), (0, 1), (252, -130), (126, 9)),
                                                        {"type": "UiImage", "color": [0.12, 0.17, 0.24, 0.92]}],
         "children": [text("Title", "Parts", 18, (0, 1), (1, 1), (0, 26), (0, -14)),
                      {"name": "PanelToDragSpritesList", "components": [
                          rect((0, 0), (1, 1), (-12, -36), (0, -12)),
                          {"type": "GridLayoutGroup", "cellSize": [45, 45], "spacing": [3, 3]}],
                       "children": palette}]},
        saved_tracks_list(),
        {"name": "BottomBar", "components": [rect((0, 0), (1, 0), (0, 64), (0, 32)), {"type": "UiImage", "color": [0.10, 0.14, 0.20, 0.95]}],
         "children": [
             button("ButtonCreateTrack", "Play", (0.5, 0.5), (0.5, 0.5), (120, 44), (-390, 0), colour=(0.22, 0.55, 0.30, 1)),
             button("ButtonCleanTrack", "Clean", (0.5, 0.5), (0.5, 0.5), (110, 44), (-260, 0)),
             button("ButtonReload", "Reload", (0.5, 0.5), (0.5, 0.5), (110, 44), (-140, 0)),
             button("ButtonChangeCamera", "Camera", (0.5, 0.5), (0.5, 0.5), (110, 44), (-20, 0)),
             button("ButtonViewStationController", "Station panel", (0.5, 0.5), (0.5, 0.5), (150, 44), (120, 0)),
             button("ButtonMainMenu", "Menu", (0.5, 0.5), (0.5, 0.5), (100, 44), (250, 0), colour=(0.45, 0.45, 0.50, 1)),
             button("TrainSpeedDown", "-", (0.5, 0.5), (0.5, 0.5), (56, 44), (340, 0), "gotClickOnTrainSpeed", (0.65, 0.30, 0.20, 1)),
             button("TrainSpeedUp", "+", (0.5, 0.5), (0.5, 0.5), (56, 44), (402, 0), "gotClickOnTrainSpeed", (0.22, 0.55, 0.30, 1)),
             slider("SliderCameraZoom", "Zoom", 3, 9, 6.6, (-80, 19)),
             slider("SliderCameraZoomMoveDX", "Pan", -5, 5, 0, (-80, 0)),
             slider("SliderCameraZoomMoveUPDOWN", "Up", GRID_Y - 4.4, GRID_Y + 3.6, GRID_Y - 0.4, (-80, -19)),
             # The message line runs between the side panels just above the buttons, clear of Save and Help.
             text("TextMessageOnGameSettings", "", 18, (0, 1), (1, 1), (-540, 30), (0, 22), (1, 0.85, 0.3, 1))]},
    ]}
    help_canvas = {"name": "HelpCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "PanelSettingsHelp", "components": [rect((0.5, 0.5), (0.5, 0.5), (520, 260), (0, 30)),
                                                     {"type": "KXUIDragAndHide", "useAnimations": True,
                                                      "buttonActivate": "/GameController/Canvas/TopBar/ButtonHelp"}],
         "children": [
             {"name": "HelpContent", "active": False, "components": [rect((0, 0), (1, 1), (0, 0)), {"type": "UiImage", "color": [0.08, 0.11, 0.16, 0.95]}],
              "children": [text("HelpText", "Pick a part on the left, click a tile to lay it, click it again to clear it.\n"
                                "One train start or road car is needed to play. Type a name and Save to keep the layout;"
                                " saved tracks load from the list on the right. While running, click a points tile on the"
                                " station panel to throw it.", 18, sz=(-40, -40), align="UpperLeft")]},
             ]}]}
    controller = {"name": "GameController", "tag": "GameController", "components": [
        dict({"type": "KXTrainGameController", "stationPanelOverlayRect": [0.62, 0.5, 0.37, 0.42], "cameraSettings": "/GridCamera",
              "defaultCurrentSelectedTrackPartImage": "/GameController/Canvas/PanelTrackPartChoice/PanelToDragSpritesList/railStraight_0",
              "defaultSpriteOnTrackContainer": "RailAndRoadImages/basePlaneBordered"}, **run_fields()),
        {"type": "KXGetScreenShoot"}], "children": [canvas]}
    return {"name": "createTrackScenePlayMode",
            "objects": [grid_camera()] + common_world() + [prefabs(), grid(), controller, help_canvas]}


def demo_scene(name, with_choice):
    files = [n for n, _ in LAYOUTS]
    names = [t for _, t in LAYOUTS]
    container = {"name": "TracksDataContainer", "components": [{"type": "KXTracksContainerScriptable", "layoutFiles": files, "layoutNames": names}]}
    fields = dict(run_fields(), **{"type": "DemoGameControllerWithChoice" if with_choice else "DemoGameController",
                                   "tracksDataContainer": "/TracksDataContainer", "CameraStationPanel": "/GridCamera"})
    game_canvas = {"name": "GameCanvas", "active": not with_choice, "components": [rect((0, 0), (1, 1), (0, 0))], "children": [
        button("ButtonStationPanel", "Station panel", (0, 0), (0, 0), (160, 48), (100, 40)),
        button("ButtonChangeCamera", "Camera", (0, 0), (0, 0), (120, 48), (250, 40)),
        button("ButtonMainmenu", "Menu", (0, 0), (0, 0), (100, 48), (370, 40), colour=(0.45, 0.45, 0.50, 1)),
        speed_panel("/GameController/Canvas/GameCanvas", True), *marks()]}
    children = [game_canvas]
    if with_choice:
        fields.update({"ToPlayTrackDataItemPrefab": "/ItemTemplates/ToPlayTrackDataItem",
                       "CanvasTrackChoice": "/GameController/Canvas/CanvasTrackChoice", "GameCanvas": "/GameController/Canvas/GameCanvas"})
        children.insert(0, {"name": "CanvasTrackChoice", "components": [rect((0, 0), (1, 1), (0, 0)), {"type": "UiImage", "color": [0.09, 0.13, 0.19, 1]}],
                            "children": [text("Title", "Choose a track", 30, (0, 1), (1, 1), (0, 60), (0, -50)),
                                         {"name": "ContentCreatedassetDataRoot", "components": [
                                             rect((0.5, 0.5), (0.5, 0.5), (720, 520), (0, -30)),
                                             {"type": "GridLayoutGroup", "cellSize": [230, 84], "spacing": [14, 14]}]},
                                         button("ButtonMainmenu", "Menu", (0, 0), (0, 0), (100, 44), (70, 40), colour=(0.45, 0.45, 0.50, 1))]})
    controller = {"name": "GameController", "tag": "GameController", "components": [fields], "children": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": children}]}
    objs = [grid_camera(active=False, clear="Depth", rect_=(0.62, 0.55, 0.37, 0.43))] + common_world() + [prefabs(), grid(active=not with_choice), container, controller]
    if with_choice:
        objs.append({"name": "ItemTemplates", "active": False, "children": [{"prefab": "TrackBuilder/PlayTrackItem", "name": "ToPlayTrackDataItem"}]})
        objs.append({"name": "MenuCamera", "tag": "MainCamera", "position": [65, 60, -40], "rotation": [40, 0, 0],
                     "components": [{"type": "Camera", "cullingMask": -257}]})
    return {"name": name, "objects": objs}


def menu_scene():
    canvas = {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Backdrop", "components": [rect((0, 0), (1, 1), (0, 0)), {"type": "UiImage", "color": [0.09, 0.13, 0.19, 0.25], "raycastTarget": False}]},
        {"name": "MenuColumn", "components": [rect((0, 0), (0, 1), (460, 0), (230, 0)), {"type": "UiImage", "color": [0.07, 0.10, 0.15, 0.55], "raycastTarget": False}]},
        text("Title", "Trackwright\nTrack Builder", 40, (0, 1), (0, 1), (440, 110), (230, -110)),
        text("Subtitle", "Lay rails, save layouts, run trains", 20, (0, 1), (0, 1), (440, 30), (230, -190), (0.85, 0.9, 0.95, 1)),
        button("ButtonCreatePlayMode", "Build a track", (0, 0.5), (0, 0.5), (340, 64), (230, 40)),
        button("ButtonPlayGameChooseTheTrack", "Play a built-in track", (0, 0.5), (0, 0.5), (340, 64), (230, -40)),
        button("ButtonPlayGameManualSetTheTrack ", "Quick play", (0, 0.5), (0, 0.5), (340, 64), (230, -120)),
        button("ButtonViewCreateTrackEditor", "How the editor looks", (0, 0.5), (0, 0.5), (340, 52), (230, -210), colour=(0.35, 0.38, 0.45, 1)),
        {"name": "TrackEditorImage", "active": False, "components": [rect((1, 0.5), (1, 0.5), (400, 340), (-230, -40)),
                                                                    {"type": "UiImage", "color": [0.10, 0.14, 0.20, 0.95]}],
         "children": [{"name": "Picture", "components": [rect((0.5, 1), (0.5, 1), (336, 240), (0, -135)), {"type": "RawImage"},
                                                         {"type": "KXLayoutPicture", "layoutFile": "junction_yard"}]},
                      text("Text", "Lay parts on the 140-tile grid, save the layout under a name, then Play: it is built into running rails with trains and a road car.", 16, (0, 0), (1, 0), (-30, 80), (0, 45))]}]}
    # Behind the menu a built-in layout runs, seen through the chase camera.
    files = [n for n, _ in LAYOUTS]
    backdrop = {"name": "MenuBackdrop", "components": [dict(run_fields(), **{
        "type": "DemoGameController", "trackIdxToUseInGame": 3, "tracksDataContainer": "/TracksDataContainer",
        "m_playerTrainLocomotorCameraSettings": [28, 10, 1, 2]})]}
    container = {"name": "TracksDataContainer", "components": [{"type": "KXTracksContainerScriptable", "layoutFiles": files}]}
    return {"name": "MainMenu", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [60, 45, -35], "rotation": [35, 10, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "cullingMask": -257}, {"type": "AudioListener"}]}] + common_world() + [
        prefabs(), grid(active=False), container, backdrop,
        {"name": "GameController", "tag": "GameController", "components": [
            {"type": "MainMenuController", "trackEditorImage": "/GameController/Canvas/TrackEditorImage"}, {"type": "KXGetScreenShoot"}],
         "children": [canvas]}]}


# ---------------------------------------------------------------- built-in layouts
def idx(c, r):
    return r * COLS + c


def loop(c0, r0, c1, r1, cells):
    """A clockwise rectangle of track (seen from above)."""
    cells[idx(c1, r1)] = "railCurve_3"
    cells[idx(c1, r0)] = "railCurve_0"
    cells[idx(c0, r0)] = "railCurve_1"
    cells[idx(c0, r1)] = "railCurve_2"
    for c in range(c0 + 1, c1):
        cells[idx(c, r1)] = "railStraight_1"
        cells[idx(c, r0)] = "railStraight_1"
    for r in range(r0 + 1, r1):
        cells[idx(c0, r)] = "railStraight_0"
        cells[idx(c1, r)] = "railStraight_0"


def small_loop():
    cells = {}
    loop(3, 2, 9, 7, cells)
    cells[idx(6, 7)] = "railStart_train@2@_3"
    return cells


def siding():
    cells = small_loop()
    cells[idx(9, 4)] = "railSwich_0"
    cells[idx(8, 4)] = "railEnd_1"
    return cells


def station_crossing():
    cells = {}
    loop(1, 1, 12, 8, cells)
    cells[idx(5, 8)] = "railStart_train@3@_3"
    cells[idx(7, 1)] = "railStation_1"
    cells[idx(12, 4)] = "roadCross_0"
    cells[idx(13, 4)] = "road_1"
    for c in range(8, 12):
        cells[idx(c, 4)] = "road_1"
    cells[idx(9, 4)] = "road_car_1"
    return cells


def two_trains():
    cells = {}
    loop(1, 1, 12, 8, cells)
    cells[idx(4, 8)] = "railStart_train@2@_3"
    cells[idx(9, 1)] = "railStart_train@1@_1"
    cells[idx(1, 5)] = "railStation_0"
    cells[idx(12, 5)] = "railStation_0"
    return cells


def junction_yard():
    cells = {}
    loop(1, 1, 12, 8, cells)
    cells[idx(4, 8)] = "railStart_train@3@_3"
    cells[idx(10, 1)] = "railStart_train@2@_1"
    cells[idx(1, 6)] = "railStart_train@1@_2"
    # Points into sidings that end at buffer stops.
    cells[idx(12, 6)] = "railSwich_0"
    cells[idx(11, 6)] = "railEnd_1"
    cells[idx(1, 3)] = "railSwich_2"
    cells[idx(2, 3)] = "railEnd_3"
    cells[idx(7, 8)] = "railSwich_3"
    cells[idx(7, 7)] = "railStraight_0"
    cells[idx(7, 6)] = "railEnd_0"
    cells[idx(6, 1)] = "railStation_1"
    cells[idx(12, 3)] = "roadCross_0"
    cells[idx(13, 3)] = "road_1"
    for c in range(8, 12):
        cells[idx(c, 3)] = "road_1"
    cells[idx(9, 3)] = "road_car_1"
    return cells


LAYOUTS = [("small_loop", "Small loop"), ("loop_with_siding", "Loop with siding"),
           ("station_and_crossing", "Station and crossing"), ("two_trains", "Two trains"),
           ("junction_yard", "Junction yard")]
BUILDERS = {"small_loop": small_loop, "loop_with_siding": siding, "station_and_crossing": station_crossing,
            "two_trains": two_trains, "junction_yard": junction_yard}


def main():
    out_root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    for folder in ("layouts", "scenes"):
        os.makedirs(os.path.join(out_root, "assets", folder), exist_ok=True)
    for name, _ in LAYOUTS:
        cells = BUILDERS[name]()
        with open(os.path.join(out_root, "assets", "layouts", name + ".txt"), "w", newline="\n") as f:
            for i in sorted(cells):
                f.write(f"base({i})#{cells[i]}\n")
    scenes = [menu_scene(), editor_scene(), demo_scene("CreateGameUsingCreatedTrack", False),
              demo_scene("CreateGameUsingCreatedTrackAndChoice", True)]
    for s in scenes:
        with open(os.path.join(out_root, "assets", "scenes", s["name"] + ".json"), "w") as f:
            json.dump(s, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
