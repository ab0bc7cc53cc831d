/*
 * Turns a layout on the station-panel grid into a running 3D track and then keeps panel and
 * vehicles in step. FillIndicators and CopyBase have to come before BuildTile, which needs the
 * switch arrows and the base's slots; BuildTile places blocks and collects vehicles, and
 * StartVehicles then activates them and hands the view to a chase camera. During the run,
 * locomotive reports and switch messages update the panel, while clicks go the other way. Object
 * names carry the links: the number after the first "_" ties a block or locomotive to its tile, so
 * renaming one breaks the lookups.
 */
#include "trackbuilder/rail_run_controller.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/selectable.h"
#include "motion/object_helpers.h"
#include "motion/path_nodes.h"
#include "motion/spline_walker.h"
#include "motion/track_parts.h"
#include "motion/train_sound.h"
#include "trackbuilder/scene_lookup.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/ui_bridges.h"

namespace Vantor::Trackwright {
namespace {

using game::Contains;

// Copies position and rotation only; the object is not parented to the mark and keeps its own
// scale.
void PlaceAt(tw::GameObject* g, tw::Transform* mark) {
    g->transform()->SetPosition(mark->position());
    g->transform()->SetRotation(mark->rotation());
}

}  // namespace

// ---------------------------------------------------------------- the grid

tw::GameObject* KXRailRunController::Tile(int i) const {
    tw::GameObject* root = baseStationController.get();
    if (!root) return nullptr;
    tw::Transform* t = root->transform()->Find("base(" + std::to_string(i) + ")");
    return t ? t->gameObject() : nullptr;
}

// Entry i has to stay tile i, because the panel code indexes these lists by tile number. A missing
// tile or child therefore adds an empty reference instead of being skipped.
void KXRailRunController::FillIndicators(int count) {
    listOfTrainIndicatorOnStationPanel.clear();
    listOfSwitchIndicatorOnStationPanel.clear();
    for (int i = 0; i < count; ++i) {
        tw::GameObject* tile = Tile(i);
        tw::Transform* train = tile ? tile->transform()->Find("New Sprite") : nullptr;
        tw::Transform* arrow = tile ? tile->transform()->Find("New Sprite (1)") : nullptr;
        listOfTrainIndicatorOnStationPanel.emplace_back(
            train ? train->gameObject()->GetComponent<SpriteRenderer>() : nullptr);
        listOfSwitchIndicatorOnStationPanel.emplace_back(
            arrow ? arrow->gameObject()->GetComponent<SpriteRenderer>() : nullptr);
    }
}

std::vector<tw::Ref<OnMouseEventController>> KXRailRunController::BuildList() const {
    std::vector<tw::Ref<OnMouseEventController>> out;
    tw::GameObject* root = baseStationController.get();
    if (!root) return out;
    // Only the number of bridges is taken from this search, inactive ones included. The entries
    // are then looked up by tile name, so the result follows tile numbers and not the hierarchy
    // order.
    const std::size_t n = root->GetComponentsInChildren<OnMouseEventController>(true).size();
    for (std::size_t i = 0; i < n; ++i) {
        tw::GameObject* tile = Tile(int(i));
        out.emplace_back(tile ? tile->GetComponent<OnMouseEventController>() : nullptr);
    }
    return out;
}

// Drops references and destroys no object. The indicator lists, listOfRotateSwitchController and
// playerVehicles keep their entries.
void KXRailRunController::ResetRun() {
    car_ = nullptr;
    locomotives_.clear();
    wagons_.clear();
    placedBlocks_.clear();
}

void KXRailRunController::CopyBase() {
    tw::GameObject* base = CompleteRealBaseTrack.get();
    if (!base) {
        tw::Log::Error(gameObject()->name + ": no CompleteRealBaseTrack; nothing can be built");
        return;
    }
    tw::GameObject* copy = gameObject()->world()->Instantiate(*base);
    copy->transform()->SetPosition(glm::vec3(0.0f));
    copy->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy->activeSelf()) copy->SetActive(true);
    // From here on BuildTile finds its slots in the copy, so the scene's base stays without
    // blocks. A second call would take this copy as its source.
    CompleteRealBaseTrack = copy;
}

// ---------------------------------------------------------------- building one tile

tw::GameObject* KXRailRunController::BuildTile(OnMouseEventController* tile, int x, bool removeBasement) {
    if (!tile) return nullptr;
    tw::GameObject* tileObject = tile->gameObject();
    auto* marker = tileObject->GetComponent<KXOnCreateBaseController>();
    // An empty tile is a normal case and returns without a log line, unlike a missing template or
    // slot below.
    if (!marker || marker->isEmpty) return nullptr;
    auto* display = tileObject->GetComponent<SpriteRenderer>();
    const std::string part = display ? display->spriteName() : std::string();
    tw::World* world = gameObject()->world();
    const std::string path = parts::BlockTemplatePath(part);
    // Has is asked first, so that a part without a template ends in the warning and a skipped
    // tile.
    tw::GameObject* blockTemplate = world->templates().Has(path) ? world->templates().Find(path) : nullptr;
    if (!blockTemplate) {
        tw::Log::Warning("KXTrainGameController: tile " + std::to_string(x) +
                         " skipped: no block template \"" + path + "\"");
        return nullptr;
    }
    tw::GameObject* base = CompleteRealBaseTrack.get();
    tw::Transform* slot = base ? base->transform()->Find("base_" + std::to_string(x)) : nullptr;
    if (!slot) {
        tw::Log::Warning("KXTrainGameController: tile " + std::to_string(x) + " skipped: no slot \"base_" +
                         std::to_string(x) + "\" in the 3D base");
        return nullptr;
    }
    tw::GameObject* block = world->Instantiate(*blockTemplate);
    // A block with a "_canRemove" child loses just that plate; without one, the mesh on the
    // block's own object is hidden and its children stay as they are.
    if (removeBasement) {
        if (tw::Transform* plate = block->transform()->Find("_canRemove"))
            plate->gameObject()->SetActive(false);
        else if (auto* mesh = block->GetComponent<tw::MeshRenderer>())
            mesh->SetEnabled(false);
    }
    // The copied name tells switch, train and car blocks apart and holds the arrow digit and the
    // wagon count. It is saved here because the block is renamed below.
    const std::string name = block->name;  // part + "(Clone)"
    if (Contains(name, "Swich")) RegisterSwitch(block, name, x);
    const bool isTrain = Contains(name, "_train");
    const bool isCar = Contains(name, "car");
    // The block takes its slot's place before any vehicle is made, since the car and train marks
    // are its children and move with it. Placing vehicles earlier would leave them where the
    // template copy first appeared.
    block->transform()->SetParent(slot, false);
    block->transform()->SetLocalPosition(glm::vec3(0.0f));
    block->name = "railBlock_" + std::to_string(x);
    placedBlocks_.emplace_back(block);

    if (isCar && carPrefab) {
        tw::Transform* mark = block->transform()->Find("Car");
        tw::GameObject* car = world->Instantiate(*carPrefab);
        // Without a "Car" mark the car stands at the block's own position and rotation.
        PlaceAt(car, mark ? mark : block->transform());
        // With several car tiles, car_ refers to the one built last.
        car_ = car;
    }
    if (isTrain && trainPrefab) MakeTrain(block, name, x);
    return block;
}

// Stores the link from tile number to switch script that setRailSwitchOnRunnigMode searches, then
// shows and turns the tile's arrow. The record is stored even when the panel has no arrow for this
// tile.
void KXRailRunController::RegisterSwitch(tw::GameObject* block, const std::string& name, int x) {
    CommonStaticData::RotateRailSwitchData record;
    record.kXRotateRailSwitchScript = block->GetComponentInChildren<KXRotateRailSwitch>(true);
    record.switchState = SwitchState::GoAhead;
    record.positionIdx = x;
    listOfRotateSwitchController.push_back(record);
    if (x < int(listOfSwitchIndicatorOnStationPanel.size()))
        if (SpriteRenderer* arrow = listOfSwitchIndicatorOnStationPanel[std::size_t(x)].get()) {
            arrow->SetEnabled(true);
            // The digit has to follow the first "_" of the name: a name ending in "_3(Clone)",
            // with no earlier "_", gives "3(Clone)" and a turn of -90 degrees. Other endings,
            // "2(Clone)" among them, leave the arrow as it is.
            const std::string d = AfterFirstUnderscore(name);
            float turn = 0.0f;
            if (d == "3(Clone)")
                turn = -90.0f;
            else if (d == "1(Clone)")
                turn = 90.0f;
            else if (d == "0(Clone)")
                turn = -180.0f;
            // This adds to the arrow's present rotation instead of setting it. From an unturned
            // arrow the results match the GoAhead orientations of ArrowRotation, so a second call
            // for the same tile would turn it too far.
            arrow->gameObject()->transform()->Rotate(glm::vec3(0.0f, 0.0f, turn));
        }
}

void KXRailRunController::MakeTrain(tw::GameObject* block, const std::string& name, int x) {
    tw::World* world = gameObject()->world();
    // The wagon count is the second "@"-separated field of the name and has to be exactly "1", "2"
    // or "3"; other text gives a locomotive without wagons.
    const std::string n = FieldAt(name, '@', 1);
    tw::Transform* locoMark = block->transform()->Find(std::string(parts::kLocomotiveMark));
    if (!locoMark) {
        tw::Log::Warning("KXTrainGameController: train block " + std::to_string(x) + " has no \"" +
                         std::string(parts::kLocomotiveMark) + "\"; no train made");
        return;
    }
    tw::GameObject* loco = world->Instantiate(*trainPrefab);
    PlaceAt(loco, locoMark);
    // The tile number after "_" identifies this train later: "trainLocomotor_12" gives "12", which
    // is compared with currentCameraIsOnTrainIdx. The part before it must stay free of "_".
    loco->name = "trainLocomotor_" + std::to_string(x);
    locomotives_.emplace_back(loco);
    int count = 0;
    if (n == "1")
        count = 1;
    else if (n == "2")
        count = 2;
    else if (n == "3")
        count = 3;
    // count is at most 3, so i stays within 0 to 2 when it picks a wagon mark.
    for (int i = 0; i < count && vagonPrefab; ++i) {
        tw::Transform* mark = block->transform()->Find(std::string(parts::kWagonMarks[std::size_t(i)]));
        if (!mark) {
            tw::Log::Warning("KXTrainGameController: train block " + std::to_string(x) + " lacks \"" +
                             std::string(parts::kWagonMarks[std::size_t(i)]) + "\"");
            // Wagons are made from the locomotive backwards through the marks, so a missing mark
            // ends the train instead of leaving a gap.
            break;
        }
        tw::GameObject* wagon = world->Instantiate(*vagonPrefab);
        PlaceAt(wagon, mark);
        if (auto* walker = wagon->GetComponent<SplineWalker>()) {
            walker->theLocomotor = loco;
            // With a count of 3, this is true for i = 2 and false for 0 and 1.
            walker->isLastVagon = i == count - 1;
        }
        wagons_.emplace_back(wagon);
    }
}

// ---------------------------------------------------------------- starting the run

void KXRailRunController::MakeChaseCamera() {
    tw::GameObject* cameraTemplate = MainCameraTrainPrefab.get();
    if (!cameraTemplate) return;
    tw::GameObject* camera = gameObject()->world()->Instantiate(*cameraTemplate);
    // The template waits inactive in the scene so it draws nothing; its copy is the run's view.
    if (!camera->activeSelf()) camera->SetActive(true);
    // The reference now means the live camera, no longer the template.
    MainCameraTrainPrefab = camera;
    smoothFollowOnCamera = camera->GetComponent<SmoothFollow>();
}

// Chooses the view by what the layout built: a car alone gets the camera directly, while one or
// more locomotives go through activateTrains. A layout with neither leaves the grid camera on and
// makes no chase camera.
void KXRailRunController::StartVehicles(bool togglePanels, bool detachBlocks) {
    if (tw::GameObject* car = car_.get()) car->SetActive(true);
    if (locomotives_.empty() && car_) {
        HideGridCamera();
        MakeChaseCamera();
        if (SmoothFollow* follow = smoothFollowOnCamera.get()) {
            follow->target = car_;
            follow->Apply(m_playerCarCameraSettings);
        }
        // This branch does not fill playerVehicles, and with one car there is nothing to cycle
        // through.
        if (tw::GameObject* button = FindObjectNamed("ButtonChangeCamera")) button->SetActive(false);
    } else if (!locomotives_.empty()) {
        HideGridCamera();
        MakeChaseCamera();
        for (const auto& w : wagons_)
            if (tw::GameObject* g = w.get()) g->SetActive(true);
        for (const auto& l : locomotives_)
            if (tw::GameObject* g = l.get()) g->SetActive(true);
        // activateTrains gathers active objects and sets the camera's target, so the vehicles have
        // to be active and the chase camera made before this call.
        activateTrains();
        // Slide panels treat this message as a toggle: an open one closes and a closed one opens.
        if (togglePanels) gameObject()->BroadcastMessage("gotButtonController");
        for (const auto& b : placedBlocks_) {
            tw::GameObject* block = b.get();
            if (!block) continue;
            // Detaching keeps the block's place in the world, and it comes first so that setYValue
            // runs with the block under its final parent.
            if (detachBlocks) block->transform()->SetParent(nullptr, true);
            for (pathNodes* path : block->GetComponentsInChildren<pathNodes>(true)) path->setYValue();
        }
    }
}

void KXRailRunController::activateTrains() {
    playerVehicles.clear();
    for (tw::GameObject* g : tw::FindGameObjectsWithTag("Player")) playerVehicles.emplace_back(g);
    // Entry i describes playerVehicles[i], and gotTrainChangeRailBlock relies on the two lists
    // matching. The fresh entries start with previousPos -1, meaning no tile lit yet.
    playerVehiclesData.assign(playerVehicles.size(), PlayerVehiclesData{});
    for (std::size_t i = 0; i < playerVehicles.size(); ++i)
        playerVehiclesData[i].locomotorName = playerVehicles[i]->name;
    if (playerVehicles.empty()) return;
    tw::GameObject* first = playerVehicles[0].get();
    if (SmoothFollow* follow = smoothFollowOnCamera.get()) {
        follow->target = first;
        // Only a car gets settings here. A locomotive in first place is followed with the values
        // the camera copy came with, until changeCamera applies the train settings.
        if (Contains(first->name, "Car")) follow->Apply(m_playerCarCameraSettings);
    }
    if (!Contains(first->name, "Car")) currentCameraIsOnTrainIdx = AfterFirstUnderscore(first->name);
    for (const auto& v : playerVehicles) {
        tw::GameObject* g = v.get();
        if (!g || Contains(g->name, "Car")) continue;
        if (auto* walker = g->GetComponent<SplineWalker>()) walker->m_updateStationPanel = updateStationPanel;
    }
}

// ---------------------------------------------------------------- during the run

void KXRailRunController::changeCamera() {
    if (playerVehicles.empty()) return;
    // With three vehicles the index runs 0, 1, 2 and back to 0.
    activeCamera = activeCamera + 1 == int(playerVehicles.size()) ? 0 : activeCamera + 1;
    tw::GameObject* vehicle = playerVehicles[std::size_t(activeCamera)].get();
    SmoothFollow* follow = smoothFollowOnCamera.get();
    if (follow) follow->target = vehicle;
    // A vehicle that no longer exists leaves the camera without a target, but the index has
    // already moved on, so the next call tries the following one.
    if (!vehicle) return;
    if (Contains(vehicle->name, "Car")) {
        if (follow) follow->Apply(m_playerCarCameraSettings);
    } else {
        // Only the followed number changes here. The indicator colours and currentActiveLocomotor
        // catch up with the next block report. A car leaves the number alone, so the speed buttons
        // stay with the last reported locomotive.
        currentCameraIsOnTrainIdx = AfterFirstUnderscore(vehicle->name);
        if (follow) follow->Apply(m_playerTrainLocomotorCameraSettings);
    }
}

// Acts on currentActiveLocomotor, which gotTrainChangeRailBlock sets, so the buttons do nothing
// until the followed train has sent its first accepted report.
void KXRailRunController::gotClickOnTrainSpeed(tw::GameObject* go) {
    tw::GameObject* loco = currentActiveLocomotor.get();
    if (!go || !loco) return;
    auto* walker = loco->GetComponent<SplineWalker>();
    if (!walker) return;
    auto* sound = loco->GetComponent<KXTrainSoundController>();
    if (go->name == "TrainSpeedDown") {
        if (walker->speed >= 0) walker->speed -= 5;
        // The speed stops at 0: from 5 a click gives 0, and from 3 it gives -2, which is raised to
        // 0. Either way the background sound goes off.
        if (walker->speed <= 0) {
            walker->speed = 0;
            if (sound) sound->setBackgroundSound(false);
        }
    } else if (go->name == "TrainSpeedUp") {
        // Steps of 5 from 0 end at 55.
        if (walker->speed < 55) walker->speed += 5;
        // From a standstill the first click gives 5 and leaves the sound off; the second gives 10
        // and turns it on.
        if (walker->speed > 5 && sound) sound->setBackgroundSound(true);
    }
}

// Splits a report such as "trainLocomotor_4#17" into the vehicle name and tile 17, then moves that
// vehicle's light from its previous tile to the new one. A report refused early changes nothing,
// so the previous tile stays lit.
void KXRailRunController::gotTrainChangeRailBlock(std::string blockId) {
    if (!ReportsShown()) return;
    const std::string name = FieldAt(blockId, '#', 0);
    const std::string indexText = FieldAt(blockId, '#', 1);
    int index = -1;
    const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The whole field has to be a number of 0 or more: "17" passes, while "17x", "-1" and an empty
    // field are logged and dropped.
    if (parsed.ec != std::errc() || parsed.ptr != indexText.data() + indexText.size() || index < 0) {
        tw::Log::Warning(gameObject()->name + ": block report \"" + blockId + "\" ignored: no block index");
        return;
    }
    if (index >= TrackedTiles()) return;
    for (std::size_t i = 0; i < playerVehiclesData.size(); ++i) {
        PlayerVehiclesData& data = playerVehiclesData[i];
        if (data.locomotorName != name) continue;
        // Gives nullptr for a tile outside the list as well as for an empty entry, because
        // TrackedTiles comes from the derived class and may not match the list's size.
        auto indicator = [&](int tile) -> SpriteRenderer* {
            return tile >= 0 && tile < int(listOfTrainIndicatorOnStationPanel.size())
                       ? listOfTrainIndicatorOnStationPanel[std::size_t(tile)].get()
                       : nullptr;
        };
        // The old light goes off before the new one comes on. In the reverse order, a repeated
        // report for the same tile would leave it dark.
        if (data.previousPos != -1)
            if (SpriteRenderer* old = indicator(data.previousPos)) old->SetEnabled(false);
        data.previousPos = index;
        SpriteRenderer* lit = indicator(index);
        if (lit) lit->SetEnabled(true);
        if (AfterFirstUnderscore(name) == currentCameraIsOnTrainIdx) {
            if (lit) lit->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
            // The followed train becomes the target of the speed buttons; the index is checked
            // because playerVehicles is a separate public list.
            if (i < playerVehicles.size()) currentActiveLocomotor = playerVehicles[i];
        } else if (lit) {
            lit->color = glm::vec4(1.0f, 0.92f, 0.016f, 1.0f);
        }
        return;
    }
}

// With the default orientations, GoTurn lies 90 degrees below GoAhead for the four digits: "0"
// goes from 180 to 90, "1" from 90 to 0, "2" from 0 to -90 and "3" from -90 to -180. When the
// result is false, out is not written, so callers have to test it first.
bool KXRailRunController::ArrowRotation(const std::string& d, SwitchState state, glm::quat& out) const {
    const bool turn = state == SwitchState::GoTurn;
    if (d == "0")
        out = turn ? arrowRotationleft : arrowRotationDown;
    else if (d == "1")
        out = turn ? arrowRotationUp : arrowRotationleft;
    else if (d == "2")
        out = turn ? arrowRotationRight : arrowRotationUp;
    else if (d == "3")
        out = turn ? arrowRotationDown : arrowRotationRight;
    else
        return false;
    return true;
}

// Climbs to the nearest ancestor whose name starts with "railBlock_". A block that was not
// detached still sits in the 3D base, so the hierarchy's root would cover other blocks too, and
// the button search could find one of theirs.
tw::GameObject* KXRailRunController::SwitchBlockRoot(KXRotateRailSwitch* sw) const {
    for (tw::Transform* t = sw->gameObject()->transform(); t; t = t->parent())
        if (t->gameObject()->name.rfind("railBlock_", 0) == 0) return t->gameObject();
    return sw->gameObject()->transform()->root()->gameObject();
}

void KXRailRunController::setRailSwitchOnRunnigMode(std::string posIdx, SpriteRenderer* switchName) {
    if (!switchName) return;
    // The tile's sprite name has no "(Clone)" ending, so the bare digit that ArrowRotation
    // compares is left.
    const std::string d = AfterFirstUnderscore(switchName->spriteName());
    tw::Transform* arrowObject = switchName->gameObject()->transform()->Find("New Sprite (1)");
    int pos = -1;
    const auto parsed = std::from_chars(posIdx.data(), posIdx.data() + posIdx.size(), pos);
    // Only a failed parse is refused here; digits followed by other text still count, so "12a"
    // means tile 12.
    if (parsed.ec != std::errc()) return;
    for (CommonStaticData::RotateRailSwitchData& record : listOfRotateSwitchController) {
        if (record.positionIdx != pos) continue;
        KXRotateRailSwitch* sw = record.kXRotateRailSwitchScript.get();
        if (!sw) return;
        // The coming state is worked out from the script before the toggle below, because the
        // arrow is turned first.
        const SwitchState next =
            sw->switchState == SwitchState::GoAhead ? SwitchState::GoTurn : SwitchState::GoAhead;
        glm::quat rotation;
        if (arrowObject && ArrowRotation(d, next, rotation)) arrowObject->SetLocalRotation(rotation);
        auto* button = SwitchBlockRoot(sw)->GetComponentInChildren<tw::Button>(true);
        sw->goyRailSwitchButton(button ? button->gameObject() : nullptr, false);
        // The record copies what the script ended up with, not the state predicted above.
        record.switchState = sw->switchState;
        return;
    }
}

void KXRailRunController::updateSwitchRotaion(KXRotateRailSwitch::SwitchMessageStruct mess) {
    tw::GameObject* sender = mess.senderGameObject.get();
    tw::GameObject* root = baseStationController.get();
    if (!sender || !root) return;
    // A sender named "railBlock_7" leads to the tile "base(7)". The record in
    // listOfRotateSwitchController is not changed here; the next panel toggle reads the script's
    // own state instead.
    tw::Transform* tile = root->transform()->Find("base(" + AfterFirstUnderscore(sender->name) + ")");
    if (!tile) return;
    auto* display = tile->gameObject()->GetComponent<SpriteRenderer>();
    tw::Transform* arrow = tile->Find("New Sprite (1)");
    glm::quat rotation;
    if (display && arrow &&
        ArrowRotation(AfterFirstUnderscore(display->spriteName()), mess.switchState, rotation))
        arrow->SetLocalRotation(rotation);
}

// The lists of placed blocks, locomotives and wagons and the car are not registered as fields; of
// these, the two vehicle counts are available as methods.
TW_COMPONENT(KXRailRunController, tw::Component) {
    using T = KXRailRunController;
    r.Field("arrowRotationUp", &T::arrowRotationUp);
    r.Field("arrowRotationRight", &T::arrowRotationRight);
    r.Field("arrowRotationDown", &T::arrowRotationDown);
    r.Field("arrowRotationleft", &T::arrowRotationleft);
    r.Field("playerVehiclesData", &T::playerVehiclesData);
    r.Field("playerVehicles", &T::playerVehicles);
    r.Field("carPrefab", &T::carPrefab);
    r.Field("trainPrefab", &T::trainPrefab);
    r.Field("vagonPrefab", &T::vagonPrefab);
    r.Field("MainCameraTrainPrefab", &T::MainCameraTrainPrefab);
    r.Field("CompleteRealBaseTrack", &T::CompleteRealBaseTrack);
    r.Field("baseStationController", &T::baseStationController);
    r.Field("m_playerCarCameraSettings", &T::m_playerCarCameraSettings);
    r.Field("m_playerTrainLocomotorCameraSettings", &T::m_playerTrainLocomotorCameraSettings);
    r.Field("smoothFollowOnCamera", &T::smoothFollowOnCamera);
    r.Field("activeCamera", &T::activeCamera);
    r.Field("listOfTrainIndicatorOnStationPanel", &T::listOfTrainIndicatorOnStationPanel);
    r.Field("listOfSwitchIndicatorOnStationPanel", &T::listOfSwitchIndicatorOnStationPanel);
    r.Field("listOfRotateSwitchController", &T::listOfRotateSwitchController);
    r.Field("updateStationPanel", &T::updateStationPanel);
    r.Field("currentCameraIsOnTrainIdx", &T::currentCameraIsOnTrainIdx);
    r.Field("currentActiveLocomotor", &T::currentActiveLocomotor);
    r.Method("activateTrains", &T::activateTrains);
    r.Method("changeCamera", &T::changeCamera);
    r.Method("gotClickOnTrainSpeed", &T::gotClickOnTrainSpeed);
    r.Method("gotTrainChangeRailBlock", &T::gotTrainChangeRailBlock);
    r.Method("setRailSwitchOnRunnigMode", &T::setRailSwitchOnRunnigMode);
    r.Method("updateSwitchRotaion", &T::updateSwitchRotaion);
    r.Method("locomotiveCount", &T::locomotiveCount);
    r.Method("wagonCount", &T::wagonCount);
}

}  // namespace Vantor::Trackwright
