/*
 * Plays built-in layouts: text files are read into a container, the lines of one layout are put on
 * the tile grid, and track and vehicles are then built for the run. The container fills its list
 * in Awake, and a controller copies the lines of one entry into trackData, chosen either by a
 * fixed index or by the player from a list of pictures. Both kinds of controller share the
 * StartGame coroutine, which calls BeforeStart and then reads trackData. A player's choice travels
 * as activeTrackToPlay, an index into the container's list, so that list must be filled before a
 * controller starts.
 */
#include "trackbuilder/demo_game_controller.h"

#include <fstream>
#include <iterator>

#include "engine/assets/assets.h"
#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/graphic.h"
#include "motion/track_parts.h"
#include "trackbuilder/grid_thumbnail.h"
#include "trackbuilder/scene_lookup.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/ui_bridges.h"

namespace Vantor::Trackwright {

// ---------------------------------------------------------------- built-in layouts

void KXTracksContainerScriptable::Awake() {
    // With no files listed, tracksDataList keeps the entries it already has; otherwise it is
    // rebuilt from scratch.
    if (layoutFiles.empty()) return;
    tracksDataList.clear();
    const std::filesystem::path folder = tw::Runtime::FindAssets({}) / "layouts";
    for (std::size_t i = 0; i < layoutFiles.size(); ++i) {
        const std::filesystem::path file = folder / (layoutFiles[i] + ".txt");
        std::ifstream in(file);
        // A file that cannot be opened adds no entry, so later layouts move down. With three files
        // and the second missing, the third gets index 1, and trackIdxToUseInGame and
        // activeTrackToPlay both count these shifted positions.
        if (!in) {
            tw::Log::Warning("KXTracksContainerScriptable: no built-in layout " + file.string());
            continue;
        }
        TracksDataContainer entry;
        // Names pair with files by position in layoutFiles, not in the finished list, so a skipped
        // file does not shift them. A file beyond the end of layoutNames goes by its file name.
        entry.trackname = i < layoutNames.size() ? layoutNames[i] : layoutFiles[i];
        for (std::string line; std::getline(in, line);) {
            // Windows line ends can leave a carriage return after getline. It would become the
            // last character of the part name and spoil the sprite lookup in StartGame.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) entry.TracksData.push_back(line);
        }
        // A PNG next to the layout wins; without one the picture is drawn from the lines and
        // encoded. Either way bytes holds an encoded image, so the choice list needs only one
        // decoding path.
        std::ifstream picture(folder / (layoutFiles[i] + ".png"), std::ios::binary);
        if (picture)
            entry.bytes.assign(std::istreambuf_iterator<char>(picture), std::istreambuf_iterator<char>());
        else
            entry.bytes = tw::EncodePng(DrawLayoutPicture(entry.TracksData));
        tracksDataList.push_back(std::move(entry));
    }
}

TW_COMPONENT(KXTracksContainerScriptable, tw::Component) {
    r.Field("activeTrackToPlay", &KXTracksContainerScriptable::activeTrackToPlay);
    r.Field("layoutFiles", &KXTracksContainerScriptable::layoutFiles);
    r.Field("layoutNames", &KXTracksContainerScriptable::layoutNames);
    r.Method("count", &KXTracksContainerScriptable::count);
}

// Draws the layout straight into the RawImage on the same object, independent of the container and
// of any PNG. If the RawImage or the layout file is missing, the object stays as it is.
void KXLayoutPicture::Awake() {
    auto* raw = gameObject()->GetComponent<tw::RawImage>();
    std::ifstream in(tw::Runtime::FindAssets({}) / "layouts" / (layoutFile + ".txt"));
    if (!raw || !in) return;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const tw::Image picture = DrawLayoutPicture(lines, 24);
    auto texture = std::make_shared<tw::Texture>(layoutFile, picture.width, picture.height);
    texture->SetPixels(picture.pixels);
    raw->texture = texture;
}

TW_COMPONENT(KXLayoutPicture, tw::Component) {
    r.Field("layoutFile", &KXLayoutPicture::layoutFile);
}

// ---------------------------------------------------------------- shared

void DemoGameControllerBase::gotButtonClick(tw::GameObject* go) {
    // Buttons are told apart by object name alone, so renaming one in the scene cuts it off from
    // its action. Other names are ignored.
    if (!go) return;
    if (go->name == "ButtonStationPanel") {
        if (tw::GameObject* panel = CameraStationPanel.get()) panel->SetActive(!panel->activeSelf());
    } else if (go->name == "ButtonChangeCamera") {
        changeCamera();
    } else if (go->name == "ButtonMainmenu") {
        gameObject()->world()->scenes().LoadScene("MainMenu");
    }
}

void DemoGameControllerBase::Update() {
    UpdateRun();
    // The back key leads to the same scene as ButtonMainmenu, but only where backKeyToMainMenu is
    // set.
    if (backKeyToMainMenu && tw::Platform().BackKeyDown())
        gameObject()->world()->scenes().LoadScene("MainMenu");
}

void DemoGameControllerBase::gotClickOnTrackPartContainer(tw::GameObject* go) {
    if (!go) return;
    auto* display = go->GetComponent<SpriteRenderer>();
    // The spelling is compared with the sprite names as it stands; changing it here alone would
    // change which tiles react to a click.
    if (!display || display->spriteName().find("Swich") == std::string::npos) return;
    try {
        // The index is passed on as text, "17" for a tile named "base(17)". A name without a
        // bracketed index throws, and the click is dropped.
        setRailSwitchOnRunnigMode(CommonStaticData::getValueBetweenChar('(', ')', go->name), display);
    } catch (const std::invalid_argument&) {
    }
}

// Puts trackData on the grid, waits for the end of the frame, then builds tile by tile and starts
// the vehicles. Bad lines are logged and skipped, so one damaged line does not stop the run.
tw::Coroutine DemoGameControllerBase::StartGame() {
    BeforeStart();
    ResetRun();
    std::vector<tw::Ref<OnMouseEventController>> build = BuildList();
    for (const std::string& line : trackData) {
        std::string idx;
        try {
            idx = CommonStaticData::getValueBetweenChar('(', ')', line);
        } catch (const std::invalid_argument&) {
            tw::Log::Warning(gameObject()->name + ": built-in line \"" + line + "\" skipped: no tile index");
            continue;
        }
        // For the line "base(17)#X" the index is "17", the tile sought below baseStationController
        // is "base(17)", and the part is "X". Only the index is taken from the text before "#".
        tw::GameObject* tile = baseStationController
                                   ? FindChildNamed(baseStationController.get(), "base(" + idx + ")")
                                   : nullptr;
        if (!tile || line.find('#') == std::string::npos) {
            tw::Log::Warning(gameObject()->name + ": built-in line \"" + line + "\" skipped: no such tile");
            continue;
        }
        const std::string part = line.substr(line.find('#') + 1);
        if (auto* display = tile->GetComponent<SpriteRenderer>()) {
            display->sprite = tw::Assets::Get<const tw::Sprite>(std::string(parts::kSpriteFolder) + part);
            if (!display->sprite)
                tw::Log::Warning(gameObject()->name + ": no sprite for part \"" + part + "\"");
            display->Sync();
        }
        // The tile counts as occupied even when no sprite was found for its part.
        if (auto* base = tile->GetComponent<KXOnCreateBaseController>()) base->isEmpty = false;
    }
    CopyBase();
    // Only the mesh renderers are switched off; the objects stay active, so their other components
    // keep working.
    if (removeTrackContainerTiles)
        if (tw::GameObject* base = CompleteRealBaseTrack.get())
            for (tw::MeshRenderer* mesh : base->GetComponentsInChildren<tw::MeshRenderer>(true))
                mesh->SetEnabled(false);
    co_await tw::WaitForEndOfFrame();
    for (std::size_t i = 0; i < build.size(); ++i) BuildTile(build[i].get(), int(i), removeTilesBasement);
    // DetachBlocks is an argument here, so it runs after the last tile is built and before the
    // vehicles start.
    StartVehicles(false, DetachBlocks());
}

TW_COMPONENT(DemoGameControllerBase, KXRailRunController) {
    using T = DemoGameControllerBase;
    r.Field("removeTilesBasement", &T::removeTilesBasement);
    r.Field("removeTrackContainerTiles", &T::removeTrackContainerTiles);
    r.Field("tracksDataContainer", &T::tracksDataContainer);
    r.Field("CameraStationPanel", &T::CameraStationPanel);
    r.Field("backKeyToMainMenu", &T::backKeyToMainMenu);
    r.Method("gotButtonClick", &T::gotButtonClick);
    r.Method("gotClickOnTrackPartContainer", &T::gotClickOnTrackPartContainer);
}

// ---------------------------------------------------------------- the two players

void DemoGameController::Start() {
    KXTracksContainerScriptable* container = tracksDataContainer.get();
    // An index out of range is only logged: StartGame still runs, with whatever trackData already
    // holds.
    if (container && trackIdxToUseInGame >= 0 && trackIdxToUseInGame < int(container->tracksDataList.size()))
        trackData = container->tracksDataList[std::size_t(trackIdxToUseInGame)].TracksData;
    else
        tw::Log::Warning("DemoGameController: no built-in layout " + std::to_string(trackIdxToUseInGame));
    FillIndicators(numberOfTilesOnStationPanel);
    StartCoroutine(StartGame());
}

TW_COMPONENT(DemoGameController, DemoGameControllerBase) {
    r.Field("trackIdxToUseInGame", &DemoGameController::trackIdxToUseInGame);
}

void DemoGameControllerWithChoice::Start() {
    FillIndicators(numberOfTilesOnStationPanel);
    tracksList.clear();
    if (KXTracksContainerScriptable* container = tracksDataContainer.get())
        for (const auto& entry : container->tracksDataList) tracksList.push_back(entry.trackname);
    popolateCreatedAssets();
}

void DemoGameControllerWithChoice::popolateCreatedAssets() {
    tw::World* world = gameObject()->world();
    tw::GameObject* root = FindObjectNamed("ContentCreatedassetDataRoot");
    if (!root) return;
    KXTracksContainerScriptable* container = tracksDataContainer.get();
    // An empty list shows a single "no data" item instead, with its picture cleared, provided that
    // template exists.
    if (!container || container->tracksDataList.empty()) {
        if (tw::GameObject* item = world->templates().Has("CreatedAssetsItemNodata")
                                       ? world->templates().Find("CreatedAssetsItemNodata")
                                       : nullptr) {
            tw::GameObject* copy = world->Instantiate(*item, root->transform());
            if (tw::Transform* image = copy->transform()->Find("ImageTrackType"))
                if (auto* raw = image->gameObject()->GetComponent<tw::RawImage>()) raw->texture = nullptr;
        }
        return;
    }
    if (!ToPlayTrackDataItemPrefab) return;
    for (const auto& entry : container->tracksDataList) {
        tw::GameObject* item = world->Instantiate(*ToPlayTrackDataItemPrefab, root->transform());
        if (!item->activeSelf()) item->SetActive(true);
        if (tw::Transform* label = item->transform()->Find("TextAssetName"))
            if (auto* text = label->gameObject()->GetComponent<tw::Text>()) text->text = entry.trackname;
        if (tw::Transform* image = item->transform()->Find("ImageTrackType"))
            if (auto* raw = image->gameObject()->GetComponent<tw::RawImage>()) {
                // If the bytes do not decode, the item keeps the picture it got from the prefab
                // and can still be chosen.
                tw::ImageResult picture = tw::DecodeImage(entry.bytes);
                if (picture) {
                    raw->SetEnabled(true);
                    auto texture =
                        std::make_shared<tw::Texture>(entry.trackname, picture->width, picture->height);
                    texture->SetPixels(picture->pixels);
                    raw->texture = texture;
                }
            }
        // The button takes the track's name because gotLoadAssetButtonClick finds the layout by
        // comparing that name with the entries.
        if (tw::GameObject* button = FindChildNamed(item, "ButtonPlayTrack")) button->name = entry.trackname;
    }
}

void DemoGameControllerWithChoice::gotLoadAssetButtonClick(tw::GameObject* go) {
    KXTracksContainerScriptable* container = tracksDataContainer.get();
    if (!go || !container) return;
    // The loop runs to the end, so among entries with equal names the last one wins. A name that
    // matches nothing leaves the earlier choice in place.
    for (std::size_t i = 0; i < container->tracksDataList.size(); ++i)
        if (container->tracksDataList[i].trackname == go->name) container->activeTrackToPlay = int(i);
    if (tw::GameObject* g = baseStationController.get()) g->SetActive(true);
    if (tw::GameObject* g = CanvasTrackChoice.get()) g->SetActive(false);
    if (tw::GameObject* g = listCamera.get()) g->SetActive(false);
    if (tw::GameObject* g = GameCanvas.get()) g->SetActive(true);
    StartCoroutine(StartGame());
}

// StartGame calls this before it reads trackData, which is how the choice made by the button
// reaches the grid. An index outside the list leaves trackData unchanged.
void DemoGameControllerWithChoice::BeforeStart() {
    KXTracksContainerScriptable* container = tracksDataContainer.get();
    if (!container) return;
    const int i = container->activeTrackToPlay;
    if (i >= 0 && i < int(container->tracksDataList.size()))
        trackData = container->tracksDataList[std::size_t(i)].TracksData;
}

TW_COMPONENT(DemoGameControllerWithChoice, DemoGameControllerBase) {
    using T = DemoGameControllerWithChoice;
    r.Field("ToPlayTrackDataItemPrefab", &T::ToPlayTrackDataItemPrefab);
    r.Field("tracksList", &T::tracksList);
    r.Field("CanvasTrackChoice", &T::CanvasTrackChoice);
    r.Field("GameCanvas", &T::GameCanvas);
    r.Method("popolateCreatedAssets", &T::popolateCreatedAssets);
    r.Method("gotLoadAssetButtonClick", &T::gotLoadAssetButtonClick);
    r.Field("listCamera", &T::listCamera);
}

}  // namespace Vantor::Trackwright
