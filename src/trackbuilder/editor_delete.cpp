// KXTrainGameController: deleting a saved layout from the editor's list (asked twice), and the names the
// list shows.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "trackbuilder/created_roads_api.h"
#include "trackbuilder/scene_lookup.h"
#include "trackbuilder/track_store_lock.h"
#include "trackbuilder/train_game_controller.h"

namespace Vantor::Trackwright {

std::string KXTrainGameController::TrackNameOf(const std::string& fileName) {
    const std::string& prefix = CreatedRoadsAPI::namePrefixRailAndRoad;
    return fileName.rfind(prefix, 0) == 0 ? fileName.substr(prefix.size()) : fileName;
}

void KXTrainGameController::gotDeleteAssetButtonClick(tw::GameObject* go) {
    if (!go || railGameMode == RailGameMode::Running) return;
    const std::string fileName = go->name;
    const std::string trackName = TrackNameOf(fileName);
    const float now = tw::Time::realtimeSinceStartup();
    if (pendingDelete_ != fileName || now - pendingDeleteAt_ > kDeleteConfirmSeconds) {
        pendingDelete_ = fileName;
        pendingDeleteAt_ = now;
        showMessage("Press x again to delete \"" + trackName + "\"");
        return;
    }
    pendingDelete_.clear();
    {
        // Not while another copy of the game is saving: its picture could come back after ours went.
        TrackStoreLock lock;
        if (!lock.Held()) {
            showMessage("Could not delete \"" + trackName + "\": " + lock.Why());
            return;
        }
        try {
            CreatedRoadsAPI::deleteCompleteTracksFiles(CreatedRoadsAPI::TrackTypeAPI::RailAndRoad, trackName);
            if (CommonStaticData::_fileExists(fileName + ".png"))
                CommonStaticData::deleteFile(fileName + ".png");
        } catch (const TrackFileError& e) {
            tw::Log::Error(std::string("KXTrainGameController: ") + e.what());
            showMessage("Could not delete \"" + trackName + "\": " + e.what());
            return;
        }
    }
    // The grid keeps the layout; under a free name it can be saved again.
    if (tw::GameObject* field = FindObjectNamed("InputFieldTrackName"))
        if (auto* input = field->GetComponent<tw::InputField>();
            input && !input->interactable && input->text == trackName)
            input->interactable = true;
    if (tw::GameObject* root = FindObjectNamed("ContentCreatedassetDataRoot")) {
        for (int i = root->transform()->childCount() - 1; i >= 0; --i)
            gameObject()->world()->DestroyImmediate(root->transform()->GetChild(i)->gameObject());
    }
    popolateCreatedAssets(CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    showMessage("Deleted \"" + trackName + "\"");
}

}  // namespace Vantor::Trackwright
