/*
 * Writes a layout and its picture to the track store as one step under the store lock, and clears
 * temporaries left by unfinished writes. Both kinds of save go through the same stages: take the
 * lock, drop a stale picture, write the lines, then write the new picture. A failure before or
 * during the writing of the lines ends the save with a reason, while a failed picture still counts
 * as saved.
 */
#include "trackbuilder/layout_store.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "trackbuilder/common_static_data.h"
#include "trackbuilder/track_store_lock.h"

namespace Vantor::Trackwright {
namespace {

using CSD = CommonStaticData;

// Ends every line with a newline, the last one too: "a" and "b" become "a\nb\n", and an empty list
// gives an empty file.
std::string Joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + '\n';
    return bytes;
}

// The old picture goes before the layout changes, so that a kill in between leaves no picture rather
// than the wrong one. A file of that name that is no picture is another layout, and stays.
bool RemoveOldPicture(const std::string& fileName, std::string& error) {
    // Having nothing to remove counts as success; false comes only from a failed delete, with the
    // reason in `error`.
    const std::string picture = fileName + ".png";
    if (!CSD::_fileExists(picture) || !CSD::IsPictureFile(picture)) return true;
    try {
        CSD::deleteFile(picture);
        return true;
    } catch (const TrackFileError& e) {
        error = e.what();
        return false;
    }
}

// The result only fills `pictureSaved`: by now the layout is on disk, so trouble here is logged
// and not passed on as a failed save.
bool WritePicture(const std::string& fileName, const std::vector<std::uint8_t>& png) {
    if (png.empty()) return false;
    const std::string picture = fileName + ".png";
    if (CSD::_fileExists(picture) && !CSD::IsPictureFile(picture)) {
        tw::Log::Warning("LayoutStore: " + picture + " is a layout of its own; " + fileName +
                         " is saved without a picture");
        return false;
    }
    try {
        CSD::saveTexure(fileName, png);
        return true;
    } catch (const TrackFileError& e) {
        tw::Log::Warning(std::string("LayoutStore: no picture: ") + e.what());
        return false;
    }
}

SaveOutcome Failed(std::string why) {
    return SaveOutcome{SaveResult::Failed, std::move(why), false};
}

}  // namespace

SaveOutcome LayoutStore::SaveNew(const std::string& fileName, const std::vector<std::string>& lines,
                                 const std::vector<std::uint8_t>& png) {
    TrackStoreLock lock;
    if (!lock.Held()) return Failed(lock.Why());
    std::filesystem::path path;
    try {
        path = CSD::StorePath(fileName);
    } catch (const TrackFileError& e) {
        return Failed(e.what());
    }
    // A picture without its layout belongs to a layout deleted long ago: it must not become this one's.
    std::error_code ec;
    std::string error;
    // When the layout exists, its picture is left alone, since this save is about to be turned
    // down. The exclusive create below, not this check, decides whether the name is free.
    if (!std::filesystem::exists(path, ec) && !RemoveOldPicture(fileName, error)) return Failed(error);
    switch (tw::CreateFileAtomically(path, Joined(lines), &error)) {
        case tw::CreateOutcome::Exists:
            return SaveOutcome{SaveResult::TakenElsewhere, {}, false};
        case tw::CreateOutcome::Failed:
            return Failed(error);
        case tw::CreateOutcome::Created:
            break;
    }
    return SaveOutcome{SaveResult::Saved, {}, WritePicture(fileName, png)};
}

SaveOutcome LayoutStore::Replace(const std::string& fileName, const std::vector<std::string>& lines,
                                 const std::vector<std::uint8_t>& png) {
    TrackStoreLock lock;
    if (!lock.Held()) return Failed(lock.Why());
    std::string error;
    // Stopping here leaves the stored layout untouched, as its lines are written only afterwards.
    if (!RemoveOldPicture(fileName, error)) return Failed(error);
    try {
        CSD::saveStringList(lines, fileName);
    } catch (const TrackFileError& e) {
        return Failed(e.what());
    }
    return SaveOutcome{SaveResult::Saved, {}, WritePicture(fileName, png)};
}

int LayoutStore::RemoveLeftovers() {
    TrackStoreLock lock(0.0);
    // A running save's temporary looks just like a leftover, so nothing is deleted without the
    // lock.
    if (!lock.Held()) return 0;
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(tw::TracksDir(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For ".A.tmp-abc123" the mark is at 2 and the size is 13, leaving 11: five for ".tmp-"
        // and six more.
        const std::size_t tmp = name.rfind(".tmp-");
        // The atomic writer's temporaries: "." + the file's name + ".tmp-" + six characters.
        if (!name.starts_with('.') || tmp == std::string::npos || name.size() - tmp != 11) continue;
        std::error_code gone;
        // Directories are passed over, and a file that cannot be removed is simply not counted.
        if (it->is_regular_file(gone) && std::filesystem::remove(it->path(), gone)) ++removed;
    }
    if (removed > 0)
        tw::Log::Info("LayoutStore: removed " + std::to_string(removed) +
                      " unfinished save(s) from the store");
    return removed;
}

}  // namespace Vantor::Trackwright
