/*
 * Lists, loads, decodes and deletes saved layouts, and keeps the side files that hold a track's
 * extras and its car starting point. The file name is the key: a prefix chosen by track type,
 * followed by the track's name, so finding a track or its side files is work on strings. A layout
 * line has the form "tile(index)#part"; ParseLine takes it apart, LoadLayout finds the tile and
 * the palette entry, and a callback from the caller changes the tile. Some functions want the bare
 * track name and others the prefixed one, which they strip with TrackNameOf or FlagLines, so check
 * which form a call expects. No state is kept here between calls.
 */
#include "trackbuilder/created_roads_api.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "motion/object_helpers.h"
#include "motion/track_parts.h"
#include "trackbuilder/common_static_data.h"
#include "trackbuilder/drag_handler.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/track_markers.h"

namespace Vantor::Trackwright {
namespace {

using game::Contains;

using Type = CreatedRoadsAPI::TrackTypeAPI;
using CSD = CommonStaticData;

// Null is left out on purpose: its layout prefix is empty, and every file name begins with an
// empty string.
constexpr Type kAllTypes[] = {Type::RedAndYellowRaceTrack, Type::SimpleCityRoad, Type::HQDRoad,
                              Type::KartTrack, Type::RailAndRoad};

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
std::string ExtrasPrefix(Type type) {
    switch (type) {
        case Type::RedAndYellowRaceTrack:
            return CreatedRoadsAPI::namePrefixExtraComponentOnRedAndYellowRaceTrack;
        case Type::SimpleCityRoad:
            return CreatedRoadsAPI::namePrefixExtraComponentOnSimpleCityRoad;
        case Type::HQDRoad:
            return CreatedRoadsAPI::namePrefixExtraComponentOnHQDRoad;
        case Type::KartTrack:
            return CreatedRoadsAPI::namePrefixExtraComponentOnKartTrack;
        case Type::RailAndRoad:
            return CreatedRoadsAPI::namePrefixExtraComponentOnRailAndRoad;
        default:
            return {};
    }
}

// Rests on the numeric values of the enum, so reordering its members changes which types can be
// decoded and can have a starting point.
bool IsRoadOrRace(Type type) {
    return int(type) >= 0 && int(type) <= 3;
}

// One keyword file: each keyword whose flag is set, in table order; none set leaves no file.
void SaveKeywords(const std::string& fileName, const std::vector<std::pair<bool, const char*>>& flags) {
    // The old file goes first, because with no flag set nothing is written afterwards and the
    // absence of the file is itself the stored answer.
    if (CSD::_fileExists(fileName)) CSD::deleteFile(fileName);
    std::vector<std::string> lines;
    for (const auto& [on, keyword] : flags)
        if (on) lines.emplace_back(keyword);
    if (!lines.empty()) CSD::saveStringList(lines, fileName);
}

std::vector<std::string> ReadKeywords(const std::string& fileName) {
    // A missing file reads as "no keyword set" instead of throwing, which matches how SaveKeywords
    // stores that case.
    if (!CSD::_fileExists(fileName)) return {};
    return CSD::getStringList(fileName);
}

bool Has(const std::vector<std::string>& lines, std::string_view keyword) {
    // Compares whole lines, case included, so "lamp" is not found in a line "lightOnLamp".
    return std::find(lines.begin(), lines.end(), keyword) != lines.end();
}

// Every object of the scene by name (the first in hierarchy order wins).
std::unordered_map<std::string, tw::GameObject*> ObjectsByName() {
    std::unordered_map<std::string, tw::GameObject*> out;
    // Without a current world the map is empty, and a load then skips each of its lines for want
    // of a tile.
    if (tw::World* w = tw::World::Current())
        for (tw::GameObject* g : w->AllObjects()) out.emplace(g->name, g);
    return out;
}

// The texture name behind the picture of a palette entry: its "propImage" child's image, else its own.
std::string EntryTextureName(tw::GameObject* entry) {
    tw::UiImage* image = nullptr;
    if (tw::Transform* child = entry->transform()->Find("propImage"))
        image = child->gameObject()->GetComponent<tw::UiImage>();
    // Reached when there is no such child and also when the child carries no image.
    if (!image) image = entry->GetComponent<tw::UiImage>();
    if (!image || !image->sprite || !image->sprite->texture) return {};
    return image->sprite->texture->Name();
}

struct LayoutLine {
    // Kept as text, since it is only put back between brackets to form a name; "07" and "7" are
    // therefore different tiles.
    std::string idx;
    std::string part;
};

// Splits one layout line; nullopt (logged) for a line without "#" or a bracketed index.
std::optional<LayoutLine> ParseLine(const std::string& line, const std::string& fileName,
                                    std::size_t number) {
    // Logs the reason and returns nullopt, so each check below can leave the function in one
    // statement.
    auto skip = [&](const std::string& why) {
        tw::Log::Warning("CreatedRoadsAPI: " + fileName + " line " + std::to_string(number) +
                         " skipped: " + why);
        return std::nullopt;
    };
    if (line.find('#') == std::string::npos) return skip("no \"#\"");
    const std::string tile = FieldAt(line, '#', 0);
    LayoutLine out;
    // Ends at a second "#" if there is one: "tile(12)#curve#x" gives the part "curve".
    out.part = FieldAt(line, '#', 1);
    try {
        // "tile(12)" gives "12"; a missing ")" or one that stands before the "(" throws and is
        // turned into a skipped line.
        out.idx = CSD::getValueBetweenChar('(', ')', tile);
    } catch (const std::invalid_argument&) {
        return skip("no bracketed tile index");
    }
    // Needed beside the catch, because getValueBetweenChar accepts a missing "(" and starts at
    // index 1: "12)" would pass as tile "2".
    if (tile.find('(') == std::string::npos) return skip("no bracketed tile index");
    return out;
}

void SizeTile(tw::GameObject* tile, Type type, bool scaleRailAndRoad) {
    // Zero stands for "leave the tile as it is". The two pairs used below cover the same area once
    // scaled: 2 x 2.56 and 1 x 5.12 are both 5.12, so a tile's collider keeps its extent whichever
    // type is loaded.
    float scale = 0.0f, collider = 0.0f;
    switch (type) {
        case Type::SimpleCityRoad:
        case Type::HQDRoad:
            scale = 2.0f;
            collider = 2.56f;
            break;
        case Type::RedAndYellowRaceTrack:
        case Type::KartTrack:
            scale = 1.0f;
            collider = 5.12f;
            break;
        case Type::RailAndRoad:
            // Callers disagree on the rail type: the loader that takes sprites asks for the
            // resize, the one that takes palette objects does not.
            if (scaleRailAndRoad) scale = 1.0f, collider = 5.12f;
            break;
        default:
            break;
    }
    // The exact comparison is sound, because `scale` only ever holds one of the literals assigned
    // above.
    if (scale == 0.0f) return;
    tile->transform()->SetLocalScale(glm::vec3(scale));
    if (auto* box = tile->GetComponent<tw::BoxCollider2D>()) box->size = glm::vec2(collider);
}

tw::SpriteRef PartSprite(const std::string& part, Type type) {
    // Rail layouts store the part without its folder, which is added here; for the other types the
    // stored part is already the asset path.
    const std::string path = type == Type::RailAndRoad ? std::string(parts::kSpriteFolder) + part : part;
    // A missing sprite is logged and returned as null, and the loaders assign it all the same, so
    // the tile loses any sprite it had.
    tw::SpriteRef sprite = tw::Assets::Get<const tw::Sprite>(path);
    if (!sprite) tw::Log::Warning("CreatedRoadsAPI: no sprite \"" + path + "\"; the tile shows none");
    return sprite;
}

// Returns how many lines were skipped, or nothing when the file cannot be read.
template <class Entry, class NameOf, class Place>
std::optional<std::size_t> LoadLayout(const std::string& fileName, const std::vector<Entry>& entries,
                                      const std::string& prefix, NameOf nameOf, Place place) {
    // A line has to pass three tests: it parses, its tile exists in the scene, and its part is
    // known. Failing one is logged and costs that line alone; the load goes on with the next.
    // `nameOf` gives the part name of a palette entry, and `place` changes the tile.
    std::vector<std::string> lines;
    try {
        std::error_code ec;
        // Inside the try because StorePath throws on a bad name. A size that cannot be read is no
        // verdict yet: getStringList then throws for a missing file, which ends in nullopt.
        const std::uintmax_t size = std::filesystem::file_size(CSD::StorePath(fileName), ec);
        // Checked before reading, since the reader takes the whole file into memory at once.
        if (!ec && size > CreatedRoadsAPI::kMaxLayoutFileBytes) {
            tw::Log::Warning("CreatedRoadsAPI: " + fileName + " not read: " + std::to_string(size) +
                             " bytes is more than any layout");
            return std::nullopt;
        }
        lines = CSD::getStringList(fileName);
    } catch (const TrackFileError& e) {
        tw::Log::Warning(std::string("CreatedRoadsAPI: ") + e.what());
        return std::nullopt;
    }
    // Built once, before the first line, instead of searching the scene per line. Objects that
    // `place` creates during the load are therefore not found as tiles.
    const auto tiles = ObjectsByName();
    std::size_t number = 0, skipped = 0;
    for (const std::string& line : lines) {
        // Counted before any skip, so the numbers in the log start at 1 and include blank lines.
        ++number;
        std::optional<LayoutLine> parsed = ParseLine(line, fileName, number);
        if (!parsed) {
            // Adds 1 or 0: a blank line is logged by ParseLine but does not count as skipped.
            skipped += !line.empty();
            continue;
        }
        // Only the index comes from the file; the name in front of the bracket is replaced by the
        // caller's prefix. With prefix "drop", the line "tile(12)#curve" goes to the object
        // "drop(12)", so one layout can fill grids whose tiles are named differently.
        const std::string tileName = prefix + "(" + parsed->idx + ")";
        auto it = tiles.find(tileName);
        if (it == tiles.end()) {
            tw::Log::Warning("CreatedRoadsAPI: " + fileName + " line " + std::to_string(number) +
                             " skipped: no tile \"" + tileName + "\"");
            ++skipped;
            continue;
        }
        bool matched = false;
        for (const Entry& e : entries) {
            // Several entries may share a part name. `place` decides whether the search goes on:
            // true visits the further matches, false stops at the first.
            if (nameOf(e) != parsed->part) continue;
            matched = true;
            if (!place(e, it->second, *parsed)) break;
        }
        if (!matched) {
            tw::Log::Warning("CreatedRoadsAPI: " + fileName + " line " + std::to_string(number) +
                             " skipped: unknown part \"" + parsed->part + "\"");
            ++skipped;
        }
    }
    // Zero means that no line with text was skipped, which differs from nullopt, where nothing was
    // read.
    return skipped;
}

}  // namespace

std::string CreatedRoadsAPI::LayoutPrefix(TrackTypeAPI type, bool withUnderscore) {
    // A type outside the list gives an empty prefix. Code that builds or compares file names has
    // to rule that case out first, as deleteCompleteTracksFiles does.
    switch (type) {
        case Type::RedAndYellowRaceTrack:
            return withUnderscore ? namePrefixRaceTrack : namePrefixRaceTrackNoUnderscore;
        case Type::SimpleCityRoad:
            return withUnderscore ? namePrefixSimpleCityRoad : namePrefixSimpleCityRoadNoUnderscore;
        case Type::HQDRoad:
            return withUnderscore ? namePrefixHQDRoad : namePrefixHQDRoadNoUnderscore;
        case Type::KartTrack:
            return withUnderscore ? namePrefixKartTrack : namePrefixKartTrackNoUnderscore;
        case Type::RailAndRoad:
            return withUnderscore ? namePrefixRailAndRoad : namePrefixRailAndRoadNoUnderscore;
        default:
            return {};
    }
}

std::string CreatedRoadsAPI::CarPointPrefix(TrackTypeAPI type) {
    // The starting point lives in a file of its own, named by this prefix and the bare track name,
    // and is not part of the layout file.
    switch (type) {
        case Type::RedAndYellowRaceTrack:
            return namePrefixCarStartingPointRaceTrak;
        case Type::SimpleCityRoad:
            return namePrefixCarStartingPointSimpleCityRoad;
        case Type::HQDRoad:
            return namePrefixCarStartingPointHQDRoad;
        case Type::KartTrack:
            return namePrefixCarStartingPointKartTrack;
        case Type::RailAndRoad:
            return namePrefixCarStartingPointRailAndRoad;
        default:
            return {};
    }
}

std::string CreatedRoadsAPI::TypeName(TrackTypeAPI type) {
    // The null pointer is never read; its type alone selects the list of names.
    const auto& names = TwEnumNames(static_cast<TrackTypeAPI*>(nullptr));
    // A negative value becomes a huge unsigned one, so the single bound test below catches both
    // ends and falls back to the number.
    const std::size_t i = std::size_t(type);
    return i < names.size() ? names[i] : std::to_string(int(type));
}

std::string CreatedRoadsAPI::TrackNameOf(const std::string& prefixedName) {
    // "race_oval" gives "oval", and a name without an underscore is returned whole. Field 1 ends
    // at the next underscore, so "race_my_oval" gives "my"; track names are expected to hold none.
    if (prefixedName.find('_') == std::string::npos) return prefixedName;
    return FieldAt(prefixedName, '_', 1);
}

// ---------------------------------------------------------------- listings
//
// Every listing judges a file by its own name, never by the folder it lies in: a layout of a type is a
// file whose name begins with the type's prefix, and a thumbnail is a file named "... .png" that holds
// a picture (CommonStaticData::IsPictureFile).

namespace {

bool IsThumbnail(const std::string& name) {
    // The suffix is tested first because the picture test opens the file.
    return name.ends_with(".png") && CSD::IsPictureFile(name);
}

bool HasAnyLayoutPrefix(const std::string& name) {
    // One matching prefix is enough; the listings built on this do not report which type it was.
    return std::any_of(std::begin(kAllTypes), std::end(kAllTypes),
                       [&](Type t) { return name.starts_with(CreatedRoadsAPI::LayoutPrefix(t)); });
}

}  // namespace

std::vector<std::string> CreatedRoadsAPI::getSingleCreatedRoads(TrackTypeAPI trackType) {
    // Any value outside 0..4 gets an empty prefix, which matches every name; the result is then
    // every file of the store except thumbnails.
    const std::string prefix = int(trackType) >= 0 && int(trackType) <= 4 ? LayoutPrefix(trackType) : "";
    std::vector<std::string> out;
    for (const std::string& path : CSD::getAllDirFiles()) {
        std::string name = FileNameOf(path);
        // The name is moved only after both tests have used it.
        if (name.starts_with(prefix) && !IsThumbnail(name)) out.push_back(std::move(name));
    }
    return out;
}

// Names come in directory order, which the standard library leaves unspecified; a caller that
// needs them sorted has to sort them.
std::vector<std::string> CreatedRoadsAPI::getAllCreatedRoads() {
    std::vector<std::string> out;
    for (const std::string& path : CSD::getAllDirFiles()) {
        std::string name = FileNameOf(path);
        if (HasAnyLayoutPrefix(name) && !IsThumbnail(name)) out.push_back(std::move(name));
    }
    return out;
}

std::vector<std::string> CreatedRoadsAPI::getAllCreatedRoadsOnlyName() {
    std::vector<std::string> out;
    for (const std::string& path : CSD::getAllDirFiles()) {
        const std::string name = FileNameOf(path);
        // The type is lost with the prefix, so two tracks of different types that share a name
        // appear as two equal entries.
        if (HasAnyLayoutPrefix(name) && !IsThumbnail(name)) out.push_back(FieldAt(name, '_', 1));
    }
    return out;
}

std::vector<std::string> CreatedRoadsAPI::getSingleCreatedRoadsOnlyName(TrackTypeAPI trackType) {
    // Only the road and race types are known here; the rail type and Null list nothing. Thumbnails are
    // not left out: a track with a picture is listed twice, once with ".png" at the end.
    if (!IsRoadOrRace(trackType)) return {};
    std::vector<std::string> out;
    for (const std::string& path : CSD::getAllDirFiles()) {
        const std::string name = FileNameOf(path);
        if (name.starts_with(LayoutPrefix(trackType))) out.push_back(FieldAt(name, '_', 1));
    }
    return out;
}

// ---------------------------------------------------------------- loading into a grid

std::optional<std::size_t> CreatedRoadsAPI::createTrackImagesFromFile(
    const std::string& fileName, const std::vector<tw::GameObject*>& toDragImgList, const std::string& prefix,
    bool isDropReceiver, char, bool isReceiverImage, TrackTypeAPI type) {
    std::vector<tw::GameObject*> entries;
    // Null entries are dropped here because EntryTextureName dereferences what it is given.
    for (tw::GameObject* g : toDragImgList)
        if (g) entries.push_back(g);
    // Two ways to fill a tile: with `isReceiverImage` a copy of the palette entry is hung under
    // it, otherwise the tile's own sprite is replaced. The lambda may capture by reference, since
    // LoadLayout calls it before returning.
    return LoadLayout(fileName, entries, prefix, &EntryTextureName,
                      [&](tw::GameObject* entry, tw::GameObject* tile, const LayoutLine& line) {
                          if (isReceiverImage) {
                              tw::GameObject* copy = tile->world()->Instantiate(*entry);
                              copy->transform()->SetPosition(entry->transform()->position());
                              copy->transform()->SetRotation(entry->transform()->rotation());
                              copy->transform()->SetParent(tile->transform(), true);
                              // The copy carries the tile's index in its name, such as
                              // "propImage(12)".
                              copy->name = "propImage(" + line.idx + ")";
                              // Set after the copy is attached, so that it ends with scale 1
                              // relative to its tile whatever scale the palette entry had.
                              copy->transform()->SetLocalScale(glm::vec3(1.0f));
                              if (isDropReceiver)
                                  if (auto* drag = copy->GetComponent<KXDragHandler>())
                                      drag->renewImage = false;
                              return false;  // the first match only
                          }
                          if (auto* display = tile->GetComponent<SpriteRenderer>()) {
                              // The sprite is found from the text of the line; the matching entry
                              // only proves that the part is known. A second entry with the same
                              // texture repeats the same assignment.
                              display->sprite = PartSprite(line.part, type);
                              display->Sync();
                          }
                          if (auto* base = tile->GetComponent<KXOnCreateBaseController>())
                              base->isEmpty = false;
                          SizeTile(tile, type, false);
                          return true;
                      });
}

void CreatedRoadsAPI::createTrackImagesFromFile(const std::string& fileName,
                                                const std::vector<tw::SpriteRef>& toDragImgList,
                                                const std::string& prefix, bool, char, bool isReceiverImage,
                                                TrackTypeAPI type) {
    // Nothing is read in this case: a sprite, unlike a palette object, cannot be instantiated
    // under a tile.
    if (isReceiverImage) return;
    std::vector<tw::SpriteRef> entries;
    // Null sprites are dropped because the name lambda below dereferences them.
    for (const tw::SpriteRef& s : toDragImgList)
        if (s) entries.push_back(s);
    // The count of skipped lines is not passed on, so a caller of this overload learns of failures
    // only from the log.
    LoadLayout(
        fileName, entries, prefix,
        [](const tw::SpriteRef& s) { return s->texture ? s->texture->Name() : std::string(); },
        [&](const tw::SpriteRef&, tw::GameObject* tile, const LayoutLine& line) {
            if (auto* display = tile->GetComponent<SpriteRenderer>()) {
                display->sprite = PartSprite(line.part, type);
                display->Sync();
            }
            // Passes true, so a rail tile gets scale 1 and collider 5.12 here, while the overload
            // above leaves it alone.
            SizeTile(tile, type, true);
            return true;
        });
}

// ---------------------------------------------------------------- decoding

std::optional<std::vector<std::string>> CreatedRoadsAPI::getCompleteListOfTrackPartsDirty(
    const std::string& trackName, TrackTypeAPI type) {
    // Nullopt covers the rail type, Null and a track without a file; a file that exists but is
    // empty gives an empty list instead. One that exists but cannot be read throws TrackFileError.
    if (!IsRoadOrRace(type)) return std::nullopt;
    // Expects the bare track name, as the prefix is added here.
    const std::string file = LayoutPrefix(type) + trackName;
    if (!CSD::_fileExists(file)) return std::nullopt;
    return CSD::getStringList(file);
}

std::optional<std::vector<CreatedRoadsAPI::TrackPartData>> CreatedRoadsAPI::getCompleteListOfTrackParts(
    const std::string& trackName, TrackTypeAPI type) {
    std::optional<std::vector<std::string>> lines = getCompleteListOfTrackPartsDirty(trackName, type);
    if (!lines) return std::nullopt;
    std::vector<TrackPartData> out;
    std::size_t number = 0;
    for (const std::string& line : *lines) {
        ++number;
        std::optional<LayoutLine> parsed = ParseLine(line, LayoutPrefix(type) + trackName, number);
        // Lines that do not parse, blank ones included, are logged and left out, so the result can
        // be shorter than the file and its positions are not line numbers.
        if (!parsed) continue;
        // The part is passed on as written; unlike in LoadLayout, nothing checks that it names a
        // known one.
        out.push_back({type, trackName, parsed->part, parsed->idx});
    }
    return out;
}

// ---------------------------------------------------------------- extras

void CreatedRoadsAPI::saveExtraComponentOnRaceTrack(const ExtraComponentOnRaceTrack& d,
                                                    const std::string& trackName, bool usePrefixAndName) {
    // With the flag set, "race_oval" is stored under "oval", the bare name that
    // getExtraComponentValueOnRaceTrack looks up.
    const std::string name = usePrefixAndName ? TrackNameOf(trackName) : trackName;
    // These words are the file format. The getter and both setExtraComponentOnTrackRace overloads
    // compare with the same literals, so a change has to be made in all of them.
    SaveKeywords(namePrefixExtraComponentOnRedAndYellowRaceTrack + name, {{d.WantFences, "fences"},
                                                                          {d.WantLamp, "lamp"},
                                                                          {d.WantLightOnLamp, "lightOnLamp"},
                                                                          {d.WantTires, "tires"}});
}

void CreatedRoadsAPI::saveExtraComponentOnHQDRoad(const ExtraComponentOnHQDRoad& d,
                                                  const std::string& trackName, bool usePrefixAndName) {
    const std::string name = usePrefixAndName ? TrackNameOf(trackName) : trackName;
    // The order of the pairs only sets the order of the lines; the readers search the whole list.
    SaveKeywords(namePrefixExtraComponentOnHQDRoad + name,
                 {{d.WantLampsOnHQDTrack, "HQDLamps"},
                  {d.WantPropsOnHQDTrack, "HQDProps"},
                  {d.WantTrafficLightsOnHQDTrack, "HQDTrafficLights"}});
}

void CreatedRoadsAPI::saveExtraComponentOnKartTrack(const ExtraComponentOnKartTrack& d,
                                                    const std::string& trackName, bool usePrefixAndName) {
    tw::Log::Info("saveExtraComponentOnKartTrack ---->>> : " + trackName);
    const std::string name = usePrefixAndName ? TrackNameOf(trackName) : trackName;
    SaveKeywords(namePrefixExtraComponentOnKartTrack + name,
                 {{d.WantPropsOnKartTrack, "WantPropsOnKartTrack"},
                  {d.WantRailOnKartTrack, "WantRailOnKartTrack"},
                  {d.WantTreesOnKartTrack, "WantTreesOnKartTrack"}});
}

CreatedRoadsAPI::ExtraComponentOnRaceTrack CreatedRoadsAPI::getExtraComponentValueOnRaceTrack(
    const std::string& trackName) {
    const auto lines = ReadKeywords(namePrefixExtraComponentOnRedAndYellowRaceTrack + trackName);
    // Filled by member position, not in the order of saving. All members are bool, so reordering
    // the struct would compile and swap the flags silently.
    return {Has(lines, "lightOnLamp"), Has(lines, "lamp"), Has(lines, "fences"), Has(lines, "tires")};
}

CreatedRoadsAPI::ExtraComponentOnHQDRoad CreatedRoadsAPI::getExtraComponentValueOnHQDRoad(
    const std::string& trackName) {
    const auto lines = ReadKeywords(namePrefixExtraComponentOnHQDRoad + trackName);
    // Positional again: lamps, props, traffic lights.
    return {Has(lines, "HQDLamps"), Has(lines, "HQDProps"), Has(lines, "HQDTrafficLights")};
}

CreatedRoadsAPI::ExtraComponentOnKartTrack CreatedRoadsAPI::getExtraComponentValueOnKartTrack(
    const std::string& trackName) {
    const auto lines = ReadKeywords(namePrefixExtraComponentOnKartTrack + trackName);
    // The positions here are rail, props, trees, whereas the file is written with props first.
    return {Has(lines, "WantRailOnKartTrack"), Has(lines, "WantPropsOnKartTrack"),
            Has(lines, "WantTreesOnKartTrack")};
}

namespace {

void ApplyToggles(const std::string& fileName,
                  const std::vector<std::pair<tw::Toggle*, const char*>>& toggles) {
    // Asked separately, because an empty keyword list does not tell whether the file is missing.
    // Without a file each toggle is switched off; with one, toggles are only switched on, and one
    // whose keyword is absent keeps its present state.
    const bool exists = CSD::_fileExists(fileName);
    const auto lines = ReadKeywords(fileName);
    for (const auto& [toggle, keyword] : toggles) {
        // A screen may pass null for a toggle that it lacks.
        if (!toggle) continue;
        if (!exists)
            toggle->SetIsOn(false);
        else if (Has(lines, keyword))
            toggle->SetIsOn(true);
    }
}

std::vector<std::string> FlagLines(const std::string& prefix, const std::string& trackName) {
    // Takes either form of the name: "race_oval" and "oval" lead to the same file.
    const std::string name =
        trackName.find('_') != std::string::npos ? FieldAt(trackName, '_', 1) : trackName;
    return ReadKeywords(prefix + name);
}

}  // namespace

void CreatedRoadsAPI::setExtraComponentOnTrackRace(tw::Toggle* t_lightOnLamps, tw::Toggle* t_lamps,
                                                   tw::Toggle* t_fences, tw::Toggle* t_tires,
                                                   const std::string& trackName) {
    // The name is used as it stands, so this overload needs the bare one, while the overload with
    // bool references takes both forms.
    ApplyToggles(
        namePrefixExtraComponentOnRedAndYellowRaceTrack + trackName,
        {{t_lightOnLamps, "lightOnLamp"}, {t_lamps, "lamp"}, {t_fences, "fences"}, {t_tires, "tires"}});
}

void CreatedRoadsAPI::setExtraComponentOnHQDRoad(tw::Toggle* t_lamps, tw::Toggle* t_props,
                                                 tw::Toggle* t_trafficLights, const std::string& trackName) {
    ApplyToggles(namePrefixExtraComponentOnHQDRoad + trackName,
                 {{t_lamps, "HQDLamps"}, {t_props, "HQDProps"}, {t_trafficLights, "HQDTrafficLights"}});
}

void CreatedRoadsAPI::setExtraComponentOnKartTrack(tw::Toggle* t_trees, tw::Toggle* t_props,
                                                   tw::Toggle* t_rail, const std::string& trackName) {
    ApplyToggles(namePrefixExtraComponentOnKartTrack + trackName, {{t_trees, "WantTreesOnKartTrack"},
                                                                   {t_props, "WantPropsOnKartTrack"},
                                                                   {t_rail, "WantRailOnKartTrack"}});
}

void CreatedRoadsAPI::setExtraComponentOnTrackRace(bool& t_lightOnLamps, bool& t_lamps, bool& t_fences,
                                                   bool& t_tires, const std::string& trackName) {
    // Every flag is assigned, so without a file all four become false; the caller's earlier values
    // do not survive as toggle states can.
    const auto lines = FlagLines(namePrefixExtraComponentOnRedAndYellowRaceTrack, trackName);
    t_lightOnLamps = Has(lines, "lightOnLamp");
    t_lamps = Has(lines, "lamp");
    t_fences = Has(lines, "fences");
    t_tires = Has(lines, "tires");
}

void CreatedRoadsAPI::setExtraComponentOnHQDRoad(bool& t_lamps, bool& t_props, bool& t_trafficLights,
                                                 const std::string& trackName) {
    const auto lines = FlagLines(namePrefixExtraComponentOnHQDRoad, trackName);
    t_lamps = Has(lines, "HQDLamps");
    t_props = Has(lines, "HQDProps");
    t_trafficLights = Has(lines, "HQDTrafficLights");
}

void CreatedRoadsAPI::setExtraComponentOnKartTrack(bool& t_trees, bool& t_props, bool& t_rail,
                                                   const std::string& trackName) {
    // Parameters are matched to keywords by the literals below, so their order, trees first, need
    // not follow the struct or the file.
    const auto lines = FlagLines(namePrefixExtraComponentOnKartTrack, trackName);
    t_trees = Has(lines, "WantTreesOnKartTrack");
    t_props = Has(lines, "WantPropsOnKartTrack");
    t_rail = Has(lines, "WantRailOnKartTrack");
}

// ---------------------------------------------------------------- car starting point

std::string CreatedRoadsAPI::getCarStartingPointIdx(const std::string& trackName, TrackTypeAPI type) {
    // "0" is also the answer when no point was ever saved, so a caller cannot tell that apart from
    // a stored 0.
    if (!IsRoadOrRace(type)) return "0";
    const std::string file = CarPointPrefix(type) + trackName;
    if (!CSD::_fileExists(file)) return "0";
    // The text still ends in the LF that saveStringToFile added; the trimming below turns "12\n"
    // into "12".
    std::string value = CSD::readOneLineFromFile(file);
    // The parameter is unsigned char because isspace is undefined for negative values other than
    // EOF.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!value.empty() && space(value.back())) value.pop_back();
    std::size_t start = 0;
    while (start < value.size() && space(value[start])) ++start;
    // A file of nothing but white space gives an empty string here, not "0", so a caller that
    // converts the text to a number has to expect that.
    return value.substr(start);
}

std::string CreatedRoadsAPI::getCarStartingPointIdxUsingPrefixAndName(const std::string& trackName,
                                                                      TrackTypeAPI type) {
    // Takes the prefixed name that setCarStartingPoint also takes, so a value saved by one is
    // found by the other as long as the type is the same.
    const std::string value = getCarStartingPointIdx(TrackNameOf(trackName), type);
    tw::Log::Info("getCarStartingPointIdxUsingPrefixAndName : " + trackName + " : " + value);
    return value;
}

void CreatedRoadsAPI::setCarStartingPoint(const std::string& trackPerfixAndName, int val, TrackTypeAPI type) {
    tw::Log::Info("*************setCarStartingPoint : " + trackPerfixAndName + " type : " + TypeName(type));
    if (!IsRoadOrRace(type)) return;
    // For "race_oval" and 12 the file is the type's car prefix plus "oval", holding "12" and an
    // LF. An earlier value is replaced; the rail type and Null have already returned above.
    CSD::saveStringToFile(CarPointPrefix(type) + TrackNameOf(trackPerfixAndName), std::to_string(val));
}

// ---------------------------------------------------------------- deletion

void CreatedRoadsAPI::deleteCompleteTracksFiles(TrackTypeAPI type, const std::string& trackName) {
    tw::Log::Info("deleteCompleteTracksFiles --> : " + TypeName(type) + " : " + trackName);
    // This guard comes before any deletion: with Null the prefix would be empty and a file named
    // exactly `trackName` would be removed.
    if (type == Type::Null || int(type) < 0 || int(type) > 4) return;
    // A missing layout is no error, so side files left without one are still removed below. If the
    // deletion throws, the side files stay.
    CSD::deleteFile(LayoutPrefix(type) + trackName);
    // The savers here write neither extras nor a starting point for the rail type, so there is
    // nothing more to remove.
    if (type == Type::RailAndRoad) return;
    for (const std::string& side : {ExtrasPrefix(type) + trackName, CarPointPrefix(type) + trackName})
        if (CSD::_fileExists(side)) CSD::deleteFile(side);
}

CreatedRoadsAPI::TrackTypeAPI CreatedRoadsAPI::getTrackTypeBasedOnPrefixName(const std::string& prefix,
                                                                             bool isWithUnderscoreSign) {
    // The whole prefix has to be equal, in the form chosen by the flag; a complete file name or
    // the other form ends in Null.
    for (Type t : {Type::HQDRoad, Type::KartTrack, Type::RedAndYellowRaceTrack, Type::SimpleCityRoad,
                   Type::RailAndRoad})
        if (prefix == LayoutPrefix(t, isWithUnderscoreSign)) return t;
    return Type::Null;
}

}  // namespace Vantor::Trackwright
