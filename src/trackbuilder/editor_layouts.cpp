// The editor's saved layouts: saving under a name (through LayoutStore, which never replaces another
// layout without a word) and the list of saved layouts with their pictures.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "trackbuilder/grid_thumbnail.h"
#include "trackbuilder/layout_store.h"
#include "trackbuilder/scene_lookup.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/train_game_controller.h"

namespace Vantor::Trackwright {
namespace {

constexpr const char* kEmptyPart = "basePlaneBordered";

tw::InputField* NameField() {
    tw::GameObject* field = FindObjectNamed("InputFieldTrackName");
    return field ? field->GetComponent<tw::InputField>() : nullptr;
}

// The store lists in directory order, which moves with every save; the player gets them by name,
// capitals or not.
void SortForThePlayer(std::vector<std::string>& names) {
    const auto folded = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return folded(a, b) || (!folded(b, a) && a < b);
    });
}

// A layout without a picture of its own (none saved, a kill before it was, one refused as too large) is
// shown with one drawn from its own lines.
tw::TextureRef PictureDrawnFromLayout(const std::string& fileName) {
    std::vector<std::string> lines;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(CommonStaticData::StorePath(fileName), ec);
    if (!ec && bytes <= CreatedRoadsAPI::kMaxLayoutFileBytes) {
        try {
            lines = CommonStaticData::getStringList(fileName);
        } catch (const TrackFileError&) {
        }
    }
    const tw::Image image = DrawLayoutPicture(lines);
    auto texture = std::make_shared<tw::Texture>(fileName, image.width, image.height);
    texture->SetPixels(image.pixels);
    return texture;
}

}  // namespace

bool KXTrainGameController::NameLocked() {
    tw::InputField* input = NameField();
    return input && !input->interactable;
}

void KXTrainGameController::SaveButton() {
    tw::InputField* input = NameField();
    const std::string typed = input ? input->text : std::string();
    // Only a layout that was loaded (its name locked) is saved over; a typed name that is taken would
    // silently replace another layout.
    const std::string fileName = CreatedRoadsAPI::namePrefixRailAndRoad + typed;
    if (input && !NameLocked() && !typed.empty() && WhyNameRefused(typed).empty() &&
        CommonStaticData::_fileExists(fileName)) {
        showMessage("A track named \"" + typed + "\" exists already: choose another name");
        return;
    }
    saveTrack(typed, CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
}

std::string KXTrainGameController::WhyNameRefused(const std::string& trackName) {
    if (trackName.size() > kMaxTrackNameBytes)
        return "Name too long: at most " + std::to_string(kMaxTrackNameBytes) + " characters";
    if (trackName == "." || trackName == "..") return "Name not allowed: \"" + trackName + "\"";
    for (unsigned char c : trackName) {
        if (c == '/' || c == '\\') return "Name not allowed: it may not contain / or \\";
        if (c < 0x20 || c == 0x7F) return "Name not allowed: it may not contain control characters";
    }
    return {};
}

void KXTrainGameController::saveTrack(std::string trackName, CreatedRoadsAPI::TrackTypeAPI type) {
    if (trackName.empty()) return;
    // Saving replaces a layout only when it is the one loaded into the editor.
    tw::InputField* input = NameField();
    const bool replacing = NameLocked() && input->text == trackName;
    std::string why = WhyNameRefused(trackName);
    // "NAME.png" is the picture of the layout NAME: a new layout of that name would be taken for it.
    if (why.empty() && !replacing && trackName.ends_with(".png"))
        why = "Name not allowed: it may not end in .png";
    if (!why.empty()) {
        showMessage(why);
        return;
    }
    const std::string fileName = type == CreatedRoadsAPI::TrackTypeAPI::RailAndRoad
                                     ? CreatedRoadsAPI::namePrefixRailAndRoad + trackName
                                     : trackName;
    std::vector<std::string> lines;
    if (tw::GameObject* root = baseStationController.get())
        for (SpriteRenderer* display : root->GetComponentsInChildren<SpriteRenderer>(true)) {
            if (display->gameObject()->name.find("base") == std::string::npos) continue;
            if (display->spriteName() == kEmptyPart) continue;
            lines.push_back(display->gameObject()->name + "#" + display->spriteName());
        }
    const std::vector<std::uint8_t> png =
        tw::EncodePng(GridThumbnail(baseStationController.get(), cameraSettings.get()));
    const SaveOutcome outcome =
        replacing ? LayoutStore::Replace(fileName, lines, png) : LayoutStore::SaveNew(fileName, lines, png);
    switch (outcome.result) {
        case SaveResult::TakenElsewhere:
            // Another copy of the game saved this name a moment ago; this layout stays on the grid to be
            // named again.
            tw::Log::Warning("KXTrainGameController: " + fileName + " was just saved by another instance");
            showMessage("a track with this name was just saved elsewhere");
            return;
        case SaveResult::Failed:
            tw::Log::Error("KXTrainGameController: " + outcome.error);
            showMessage("Could not save the track: " + outcome.error);
            return;
        case SaveResult::Saved:
            break;
    }
    tw::SceneManager& scenes = gameObject()->world()->scenes();
    scenes.LoadScene(scenes.activeName());
}

void KXTrainGameController::popolateCreatedAssets(CreatedRoadsAPI::TrackTypeAPI currentTrackType) {
    tw::World* world = gameObject()->world();
    tw::GameObject* root = FindObjectNamed("ContentCreatedassetDataRoot");
    std::vector<std::string> names = CreatedRoadsAPI::getSingleCreatedRoads(currentTrackType);
    SortForThePlayer(names);
    auto copyItem = [&](const char* templateName) -> tw::GameObject* {
        tw::GameObject* item =
            world->templates().Has(templateName) ? world->templates().Find(templateName) : nullptr;
        if (!item || !root) return nullptr;
        return world->Instantiate(*item, root->transform());
    };
    if (names.empty()) {
        if (tw::GameObject* item = copyItem("CreatedAssetsItemNodata"))
            if (tw::Transform* image = item->transform()->Find("ImageTrackType"))
                if (auto* raw = image->gameObject()->GetComponent<tw::RawImage>()) raw->texture = nullptr;
        return;
    }
    for (const std::string& name : names) {
        tw::GameObject* item = copyItem("CreatedAssetDataItemCreateRunTime");
        if (!item) return;
        if (tw::Transform* label = item->transform()->Find("TextAssetName"))
            if (auto* text = label->gameObject()->GetComponent<tw::Text>()) text->text = name;
        if (tw::Transform* image = item->transform()->Find("ImageTrackType"))
            if (auto* raw = image->gameObject()->GetComponent<tw::RawImage>()) {
                tw::TextureRef picture = CommonStaticData::getTextureFromFile(name);
                raw->SetEnabled(true);
                raw->texture = picture ? picture : PictureDrawnFromLayout(name);
            }
        if (tw::GameObject* button = FindChildNamed(item, "ButtonLoadAsset")) button->name = name;
    }
}

}  // namespace Vantor::Trackwright
