/*
 * Runs the track builder scene: the player picks a part, places it on grid tiles, and turns the
 * grid into a running 3D track. Clicks arrive by method name from the bridges and are told apart
 * by the clicked object's name. The grid itself is the layout's storage, each tile holding a
 * sprite and an empty flag that have to agree. railGameMode decides what the same click means:
 * editing before a run, setting switches during it. Going back to editing reloads the scene, and
 * the layout crosses that reload in a static slot which Start empties.
 */
#include "trackbuilder/train_game_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "motion/object_helpers.h"
#include "trackbuilder/grid_thumbnail.h"
#include "trackbuilder/layout_store.h"
#include "trackbuilder/scene_lookup.h"
#include "trackbuilder/slide_panel.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/ui_bridges.h"

namespace Vantor::Trackwright {
namespace {

using game::Contains;

constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
// Stands in for the empty sprite's name when defaultSpriteOnTrackContainer is not set.
constexpr const char* kEmptyPart = "basePlaneBordered";

// Gives null when the entry is null, has no "propImage" child, or that child has no image; callers
// then keep what they had.
tw::UiImage* PropImage(tw::GameObject* entry) {
    if (!entry) return nullptr;
    tw::Transform* child = entry->transform()->Find("propImage");
    return child ? child->gameObject()->GetComponent<tw::UiImage>() : nullptr;
}

// Scales a texture's picture to 512 x 512 (a 256-pixel-high part picture is shown at the grid's resolution).
void ResizeTo512(const tw::Texture& texture) {
    tw::Image img;
    img.width = texture.Width();
    img.height = texture.Height();
    img.pixels = texture.Pixels();
    tw::Image big = tw::ResizeImage(img, 512, 512);
    // If the scaling fails, the texture keeps its old size and pixels.
    if (!big.Valid()) return;
    // The texture is changed in place, so every sprite that shares it gets the larger picture. The
    // caller tests for a height of 256, which no longer holds afterwards, so the work is done once
    // per texture.
    auto& t = const_cast<tw::Texture&>(texture);
    t.Resize(512, 512);
    t.SetPixels(big.pixels);
}

}  // namespace

// ---------------------------------------------------------------- set-up and buttons

void KXTrainGameController::Start() {
    // The editing state: play, reload and save are on, camera change and panel view are off.
    // createTrack goes back to this same set when there is nothing to play.
    setButtons(true, true, false, true, false);
    FillIndicators(numberOfTilesOnStationPanel);
    trackPartImageContainerList.clear();
    // Entries are found by tag, and the image kept is the background on the entry itself, not its
    // "propImage" child. Selecting a part later resets the colours through this list.
    for (tw::GameObject* g : tw::FindGameObjectsWithTag("trackPartImageContainer"))
        if (auto* image = g->GetComponent<tw::UiImage>()) trackPartImageContainerList.emplace_back(image);
    // The preset entry is treated as if it had been clicked: its picture becomes the selected part
    // and its background turns green, so the first tile click already places something.
    if (tw::UiImage* image = PropImage(defaultCurrentSelectedTrackPartImage.get()))
        currentSelectedTrackPartImage = image->sprite;
    if (tw::GameObject* entry = defaultCurrentSelectedTrackPartImage.get())
        if (auto* image = entry->GetComponent<tw::UiImage>()) image->color = kGreen;
    // Clean-up comes before the list of saved layouts is filled, so the list reflects the store
    // after it.
    LayoutStore::RemoveLeftovers();
    popolateCreatedAssets(CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    RestoreCarriedLayout();
}

// During a run the back key does what a click on the reload button does, so it takes the same path
// and keeps the layout. While editing it does nothing here.
void KXTrainGameController::Update() {
    if (railGameMode == RailGameMode::Running && tw::Platform().BackKeyDown())
        if (tw::GameObject* reload = Button(ButtonReload, "ButtonReload")) gotButtonClick(reload);
}

std::optional<KXTrainGameController::CarriedLayout>& KXTrainGameController::Carried() {
    // A static outlives the scene load that replaces this controller, so the next one can read
    // what this one left. It is shared by the whole process and holds at most one layout.
    static std::optional<CarriedLayout> carried;
    return carried;
}

// Takes only tiles that are not empty and have a sprite, keyed by the tile object's name. The name
// field is stored with its lock, so a loaded layout still saves under its own name after a run.
KXTrainGameController::CarriedLayout KXTrainGameController::CurrentLayout() {
    CarriedLayout out;
    if (tw::GameObject* root = baseStationController.get())
        for (OnMouseEventController* tile : root->GetComponentsInChildren<OnMouseEventController>(true)) {
            auto* base = tile->gameObject()->GetComponent<KXOnCreateBaseController>();
            auto* display = tile->gameObject()->GetComponent<SpriteRenderer>();
            if (base && !base->isEmpty && display && display->sprite)
                out.tiles.emplace_back(tile->gameObject()->name, display->sprite);
        }
    if (tw::GameObject* field = FindObjectNamed("InputFieldTrackName"))
        if (auto* input = field->GetComponent<tw::InputField>()) {
            out.name = input->text;
            out.nameLocked = !input->interactable;
        }
    return out;
}

void KXTrainGameController::RestoreCarriedLayout() {
    // Reading also clears the slot. A layout is thus restored once, and a later reload from
    // editing starts with an empty grid.
    std::optional<CarriedLayout> carried = std::exchange(Carried(), std::nullopt);
    if (!carried) return;
    tw::GameObject* root = baseStationController.get();
    for (const auto& [tileName, sprite] : carried->tiles) {
        // Tiles are matched by name, so the new grid must use the same tile names as the old one;
        // a tile that is not found is skipped and the rest still load.
        tw::Transform* t = root ? root->transform()->Find(tileName) : nullptr;
        auto* display = t ? t->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        if (!display) continue;
        display->sprite = sprite;
        display->Sync();
        // The flag has to follow the sprite: createTrack and CurrentLayout pass over a tile still
        // marked empty, even if it shows a part.
        if (auto* base = t->gameObject()->GetComponent<KXOnCreateBaseController>()) base->isEmpty = false;
    }
    if (tw::GameObject* field = FindObjectNamed("InputFieldTrackName"))
        if (auto* input = field->GetComponent<tw::InputField>()) {
            input->SetText(carried->name);
            input->interactable = !carried->nameLocked;
        }
}

// Looks the button up by name only while the reference is empty and then keeps it, so a reference
// set beforehand wins. The result can be null.
tw::GameObject* KXTrainGameController::Button(tw::Ref<tw::GameObject>& field, const char* name) {
    if (!field) field = FindObjectNamed(name);
    return field.get();
}

// `playButt` stands for ButtonCreateTrack. Editing uses (true, true, false, true, false), and
// building or running uses (false, true, true, false, true).
void KXTrainGameController::setButtons(bool playButt, bool reload, bool changeCamera, bool save,
                                       bool viewPanel) {
    CommonStaticData::setButton(Button(ButtonChangeCamera, "ButtonChangeCamera"), changeCamera);
    CommonStaticData::setButton(Button(ButtonCreateTrack, "ButtonCreateTrack"), playButt);
    CommonStaticData::setButton(Button(ButtonReload, "ButtonReload"), reload);
    CommonStaticData::setButton(Button(ButtonSaveRailTrack, "ButtonSaveRailTrack"), save);
    CommonStaticData::setButton(Button(ButtonViewStationController, "ButtonViewStationController"),
                                viewPanel);
}

void KXTrainGameController::ForceClosePanels() {
    for (KXUIDragAndHide* panel : gameObject()->GetComponentsInChildren<KXUIDragAndHide>(true))
        panel->gotButtonControllerF(true);
}

// The object's name selects the action, so renaming a button in the scene disconnects it. An
// unknown name does nothing.
void KXTrainGameController::gotButtonClick(tw::GameObject* go) {
    if (!go) return;
    const std::string& name = go->name;
    tw::SceneManager& scenes = gameObject()->world()->scenes();
    if (name == "ButtonCleanTrack") {
        // During a run the grid is the station panel and the layout to go back to; it stays as it is.
        if (railGameMode == RailGameMode::Running) return;
        if (tw::GameObject* root = baseStationController.get())
            for (OnMouseEventController* tile : root->GetComponentsInChildren<OnMouseEventController>(true)) {
                // No Sync is needed here: SpriteRenderer::LateUpdate copies the sprite to the quad
                // every frame.
                if (auto* display = tile->gameObject()->GetComponent<SpriteRenderer>())
                    display->sprite = defaultSpriteOnTrackContainer;
                if (auto* base = tile->gameObject()->GetComponent<KXOnCreateBaseController>())
                    base->isEmpty = true;
            }
    } else if (name == "ButtonChangeCamera") {
        changeCamera();
    } else if (name == "ButtonCreateTrack" || name == "ButtonPlayTrack") {
        // Both buttons build from what the grid holds at that moment, so a layout must already be
        // on the tiles.
        StartCoroutine(createTrack());
    } else if (name == "ButtonMainMenu") {
        scenes.LoadScene("MainMenu");
    } else if (name == "ButtonReload") {
        // Editing again after a run starts from the layout that ran; a reload while editing starts afresh.
        if (railGameMode == RailGameMode::Running) Carried() = CurrentLayout();
        // Loads the active scene again; the new controller's Start then picks up the carried
        // layout, if there is one. The slot must be filled before this call.
        scenes.LoadScene(scenes.activeName());
    } else if (name == "ButtonViewStationController") {
        // Switches the grid camera on or off, depending on whether it is active now.
        if (tw::GameObject* grid = cameraSettings.get()) {
            if (!grid->activeSelf()) {
                if (auto* camera = grid->GetComponent<tw::Camera>()) {
                    // Clearing only depth keeps the picture already drawn, so the grid lies over
                    // the 3D view. During a run the camera is also limited to the overlay
                    // rectangle, while in editing its rectangle is left alone.
                    camera->clearFlags = tw::Camera::ClearFlags::Depth;
                    if (railGameMode == RailGameMode::Running) camera->rect = stationPanelOverlayRect;
                }
                grid->SetActive(true);
            } else {
                grid->SetActive(false);
            }
        }
        ForceClosePanels();
    } else if (name == "ButtonSaveRailTrack") {
        SaveButton();
    }
}

// ---------------------------------------------------------------- editing the grid

void KXTrainGameController::gotClickOnTrackPartSelection(tw::GameObject* go) {
    if (!go) return;
    // Resets all entries first, so exactly the clicked one ends up green, even when it was green
    // before.
    for (const auto& image : trackPartImageContainerList)
        if (tw::UiImage* i = image.get()) i->color = kWhite;
    if (auto* image = go->GetComponent<tw::UiImage>()) image->color = kGreen;
    // An entry without a picture leaves the earlier selection in force.
    if (tw::UiImage* prop = PropImage(go)) currentSelectedTrackPartImage = prop->sprite;
}

// The action depends on mode and content. In a run only switch tiles react; while editing, an
// empty tile takes the selected part and a filled one is cleared, whichever part is selected.
void KXTrainGameController::gotClickOnTrackPartContainer(tw::GameObject* go) {
    if (!canClickOnCreatePanel || !go) return;
    auto* display = go->GetComponent<SpriteRenderer>();
    if (!display) return;
    const std::string shown = display->spriteName();
    if (railGameMode == RailGameMode::Running) {
        // The spelling "Swich" is the one searched for in the part names and has to stay in step
        // with them.
        if (Contains(shown, "Swich")) {
            try {
                // The tile's index is the text between the brackets of its name, so "base(12)"
                // gives "12". A name that yields no number raises std::invalid_argument, which
                // becomes a warning here instead of ending the click handler with an exception.
                setRailSwitchOnRunnigMode(getValueBetweenChar('(', ')', go->name), display);
            } catch (const std::invalid_argument&) {
                tw::Log::Warning("KXTrainGameController: tile \"" + go->name + "\" has no index");
            }
        }
        return;
    }
    auto* base = go->GetComponent<KXOnCreateBaseController>();
    const std::string emptyName =
        defaultSpriteOnTrackContainer ? defaultSpriteOnTrackContainer->name : kEmptyPart;
    // Emptiness is judged by the name of the sprite shown, not by the isEmpty flag.
    if (shown == emptyName) {
        const std::string selected = currentSelectedTrackPartImage ? currentSelectedTrackPartImage->name : "";
        // The grid holds at most one part with "car" in its name. Placing "road_car_1" while
        // "road_car_0" lies elsewhere first empties that other tile. This runs before the new
        // sprite is set; afterwards it would clear the tile just filled.
        if (Contains(selected, "car"))
            for (tw::GameObject* tile : tw::FindGameObjectsWithTag("trackBaseContainer")) {
                auto* other = tile->GetComponent<SpriteRenderer>();
                if (!other || !Contains(other->spriteName(), "car")) continue;
                other->sprite = defaultSpriteOnTrackContainer;
                if (auto* b = tile->GetComponent<KXOnCreateBaseController>()) b->isEmpty = true;
            }
        display->sprite = currentSelectedTrackPartImage;
        if (base) base->isEmpty = false;
        if (display->sprite && display->sprite->texture && display->sprite->texture->Height() == 256)
            ResizeTo512(*display->sprite->texture);
    } else {
        display->sprite = defaultSpriteOnTrackContainer;
        if (base) base->isEmpty = true;
    }
    // Shows the change at once instead of at the next LateUpdate.
    display->Sync();
}

std::string KXTrainGameController::getValueBetweenChar(char first, char second, std::string completeString) {
    return CommonStaticData::getValueBetweenChar(first, second, completeString);
}

// ---------------------------------------------------------------- load (save and list: editor_layouts.cpp)

void KXTrainGameController::gotLoadAssetButtonClick(tw::GameObject* go) {
    StartCoroutine(i_gotLoadAssetButtonClick(go));
}

// The file name is copied from the object before the first wait, so the later steps do not depend
// on the list item still existing.
tw::Coroutine KXTrainGameController::i_gotLoadAssetButtonClick(tw::Ref<tw::GameObject> go) {
    if (!go) co_return;
    const std::string fileName = go->name;
    if (tw::GameObject* field = FindObjectNamed("InputFieldTrackName"))
        if (auto* input = field->GetComponent<tw::InputField>()) {
            // The whole name after the type's prefix: a name with "_" in it must save back to its own file,
            // not to the shorter name before its "_" (which may be another layout).
            const std::size_t cut = fileName.find('_');
            // With the file name "x_my_loop" the field shows "my_loop". A name with no "_" gives
            // an empty field.
            input->SetText(cut == std::string::npos ? std::string() : fileName.substr(cut + 1));
            // The field is locked so the layout keeps the name it was loaded under; CurrentLayout
            // carries this lock through a run.
            input->interactable = false;
        }
    // The loader gets the palette entries themselves; they are recognised by the CanvasGroup that
    // each entry template carries.
    std::vector<tw::GameObject*> palette;
    if (tw::GameObject* list = FindObjectNamed("PanelToDragSpritesList"))
        for (tw::CanvasGroup* group : list->GetComponentsInChildren<tw::CanvasGroup>(true))
            palette.push_back(group->gameObject());
    // The result has three cases: no value means the file could not be read, 0 means everything
    // was loaded and no message appears, and a larger number counts the lines left out.
    const std::optional<std::size_t> skipped = CreatedRoadsAPI::createTrackImagesFromFile(
        fileName, palette, "base", false, '\0', false, CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    // A damaged or hand-edited file loads what it can; the player learns that the rest was left out.
    if (!skipped)
        showMessage("Could not read the track " + fileName);
    else if (*skipped == 1)
        showMessage("1 line of the track could not be read and was left out");
    else if (*skipped > 1)
        showMessage(std::to_string(*skipped) + " lines of the track could not be read and were left out");
    // The tiles are filled before this wait and the panels are closed in a later step, once the
    // frame has ended.
    co_await tw::WaitForEndOfFrame();
    for (KXUIDragAndHide* panel : gameObject()->GetComponentsInChildren<KXUIDragAndHide>())
        panel->gotButtonController();
    if (tw::GameObject* root = FindObjectNamed("ContentCreatedassetDataRoot")) root->SetActive(false);
    // The list's scroll bar goes with it.
    if (tw::GameObject* view = FindObjectNamed("ScrollViewCreatedDataView"))
        if (tw::GameObject* bar = FindChildNamed(view, "Scrollbar")) bar->SetActive(false);
}

// ---------------------------------------------------------------- camera sliders, messages, panel lock

void KXTrainGameController::SliderCameraZoom(tw::Slider* s) {
    tw::GameObject* grid = cameraSettings.get();
    if (!s || !grid) return;
    const std::string& name = s->gameObject()->name;
    tw::Transform* t = grid->transform();
    const glm::vec3 p = t->localPosition();
    if (name == "SliderCameraZoom") {
        // Zoom changes the size of the orthographic view, not the camera's distance. The other two
        // sliders each replace one local coordinate and keep the remaining two.
        if (auto* camera = grid->GetComponent<tw::Camera>()) camera->orthographicSize = s->value;
    } else if (name == "SliderCameraZoomMoveDX") {
        t->SetLocalPosition({s->value, p.y, p.z});
    } else if (name == "SliderCameraZoomMoveUPDOWN") {
        t->SetLocalPosition({p.x, s->value, p.z});
    }
}

// The label is searched for by name until it is found and then kept. Without a label, messages are
// dropped without an error.
tw::Text* KXTrainGameController::MessageLabel() {
    if (!TextMessageOnGameSettings)
        if (tw::GameObject* g = FindObjectNamed("TextMessageOnGameSettings"))
            TextMessageOnGameSettings = g->GetComponent<tw::Text>();
    return TextMessageOnGameSettings.get();
}

// Being const, this does not search for the label: until MessageLabel has found it, the text is
// empty.
std::string KXTrainGameController::messageText() const {
    return TextMessageOnGameSettings ? TextMessageOnGameSettings->text : std::string();
}

void KXTrainGameController::showMessage(std::string mess) {
    MessageLabel();
    StartCoroutine(_showMessage(std::move(mess)));
}

tw::Coroutine KXTrainGameController::_showMessage(std::string mess) {
    if (tw::Text* label = MessageLabel()) label->text = mess;
    co_await tw::WaitForSeconds(6.0f);
    // The label is fetched again after six seconds rather than held as a raw pointer across the
    // wait, since the object may have gone in between.
    if (tw::Text* label = MessageLabel()) label->text.clear();
}

// While a panel is open the tiles under it must not react to clicks, and closing it gives them
// back. The panel's name is not used, so any panel has this effect.
void KXTrainGameController::animatedPanelIsOpen(std::string) {
    setBaseStationControllerButtons(false);
}
void KXTrainGameController::animatedPanelIsClosed(std::string) {
    setBaseStationControllerButtons(true);
}

void KXTrainGameController::setBaseStationControllerButtons(bool wantButtActive) {
    // The tile list is gathered once, on the first call that finds the grid root. Tiles added
    // after that are not switched. Until the root exists the flag stays false, so a later call
    // tries again.
    if (!mouseListFound_)
        if (tw::GameObject* root = baseStationController.get()) {
            for (OnMouseEventController* c : root->GetComponentsInChildren<OnMouseEventController>(true))
                _OnMouseEventControllerList.emplace_back(c);
            mouseListFound_ = true;
        }
    // The list holds references, so tiles destroyed in the meantime come back as null and are
    // skipped.
    for (const auto& c : _OnMouseEventControllerList)
        if (OnMouseEventController* bridge = c.get()) bridge->enabledCall = wantButtActive;
}

// ---------------------------------------------------------------- assembly

void KXTrainGameController::HideGridCamera() {
    if (tw::GameObject* grid = cameraSettings.get()) grid->SetActive(false);
}

// Checks the layout, then builds it over several frames and starts the vehicles at the end.
// Buttons switch first, so play and save are already off while the coroutine waits between steps.
tw::Coroutine KXTrainGameController::createTrack() {
    setButtons(false, true, true, false, true);
    showMessage("Loading...");
    placedBlocks_.clear();
    std::vector<OnMouseEventController*> tiles;
    if (tw::GameObject* root = baseStationController.get())
        tiles = root->GetComponentsInChildren<OnMouseEventController>(true);
    // One filled tile with "_train" or "_car" in its part name is enough. The check comes before
    // the base is copied and the run reset, so a refused start leaves the tiles as they were.
    bool playable = false;
    for (OnMouseEventController* tile : tiles) {
        auto* base = tile->gameObject()->GetComponent<KXOnCreateBaseController>();
        auto* display = tile->gameObject()->GetComponent<SpriteRenderer>();
        if (!base || base->isEmpty || !display) continue;
        const std::string part = display->spriteName();
        if (Contains(part, "_train") || Contains(part, "_car")) playable = true;
    }
    if (!playable) {
        // Nothing was built: the player may add a train and play, or save the layout as it is.
        setButtons(true, true, false, true, false);
        showMessage("Can Not Play, No Train Or Car Found!");
        co_return;
    }
    // Half transparency lets the 3D view show through the grid once it serves as the station
    // panel. SpriteRenderer passes the new alpha on in its next LateUpdate.
    for (OnMouseEventController* tile : tiles)
        if (auto* display = tile->gameObject()->GetComponent<SpriteRenderer>()) display->color.a = 0.5f;
    // The list holds references rather than raw pointers because frames pass while it is worked
    // through.
    std::vector<tw::Ref<OnMouseEventController>> build = BuildList();
    CopyBase();
    ResetRun();
    co_await tw::WaitForEndOfFrame();
    for (std::size_t x = 0; x < build.size(); ++x) {
        // One tile is built per frame, which spreads the work: 30 tiles take 30 frames. The index
        // passed along is the position in the build list, not the tile's number in the grid.
        co_await tw::WaitForEndOfFrame();
        BuildTile(build[x].get(), int(x), false);
    }
    // The name field and the list of saved layouts belong to editing, so they are hidden before
    // the run starts.
    if (tw::GameObject* field = FindObjectNamed("InputFieldTrackName")) field->SetActive(false);
    if (tw::GameObject* list = FindObjectNamed("ScrollViewCreatedDataView")) list->SetActive(false);
    co_await tw::WaitForSeconds(2.0f);
    StartVehicles(true, false);
    // The mode changes only after the track is built and the vehicles have started. From here on
    // the back key leads to editing, tile clicks set switches, and a reload carries the layout
    // over.
    railGameMode = RailGameMode::Running;
    CommonStaticData::setButton(FindObjectNamed("ButtonCleanTrack"), false);
    // From a run, "ButtonReload" leads back to editing the same layout.
    if (tw::GameObject* reload = Button(ButtonReload, "ButtonReload"))
        if (tw::Transform* label = reload->transform()->Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<tw::Text>()) text->text = "Edit";
    // Parts can no longer be placed, so the palette goes as well.
    if (tw::GameObject* palette = FindObjectNamed("PanelTrackPartChoice")) palette->SetActive(false);
    ForceClosePanels();
}

TW_COMPONENT(KXTrainGameController, KXRailRunController) {
    using T = KXTrainGameController;
    // The strings are the names by which fields and methods are reached from outside, so they must
    // stay the same when a C++ member is renamed.
    r.Field("railGameMode", &T::railGameMode);
    r.Field("cameraSettings", &T::cameraSettings);
    r.Field("trackPartImageContainerList", &T::trackPartImageContainerList);
    r.Field("currentSelectedTrackPartImage", &T::currentSelectedTrackPartImage);
    r.Field("defaultCurrentSelectedTrackPartImage", &T::defaultCurrentSelectedTrackPartImage);
    r.Field("defaultSpriteOnTrackContainer", &T::defaultSpriteOnTrackContainer);
    r.Field("stationPanelOverlayRect", &T::stationPanelOverlayRect);
    r.Method("setButtons", &T::setButtons);
    r.Method("gotButtonClick", &T::gotButtonClick);
    r.Method("gotClickOnTrackPartSelection", &T::gotClickOnTrackPartSelection);
    // The grid tile template names this method as its click target, and the palette entry names
    // the one before it.
    r.Method("gotClickOnTrackPartContainer", &T::gotClickOnTrackPartContainer);
    r.Method("saveTrack", &T::saveTrack);
    r.Method("popolateCreatedAssets", &T::popolateCreatedAssets);
    r.Method("gotLoadAssetButtonClick", &T::gotLoadAssetButtonClick);
    r.Method("SliderCameraZoom", &T::SliderCameraZoom);
    r.Method("OnSliderCameraZoomSliderPointerEnter", &T::OnSliderCameraZoomSliderPointerEnter);
    r.Method("OnSliderCameraZoomSliderPointerExit", &T::OnSliderCameraZoomSliderPointerExit);
    r.Method("showMessage", &T::showMessage);
    r.Method("animatedPanelIsOpen", &T::animatedPanelIsOpen);
    r.Method("animatedPanelIsClosed", &T::animatedPanelIsClosed);
    r.Method("setBaseStationControllerButtons", &T::setBaseStationControllerButtons);
    // The public name has no trailing underscore, unlike the member it is bound to.
    r.Method("canClickOnCreatePanel", &T::canClickOnCreatePanel_);
    r.Method("messageText", &T::messageText);
}

}  // namespace Vantor::Trackwright
