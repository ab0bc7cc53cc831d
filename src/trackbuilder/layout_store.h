// LayoutStore: saving a layout and its picture so that nothing is replaced without a word.
//
// - A new layout takes its name by an exclusive create: of two instances saving the same new name at
//   once, one keeps it and the other is told (SaveResult::TakenElsewhere); neither layout is lost
//   silently.
// - The layout is written before its picture, each whole (temporary and rename), under the store's
//   lock (TrackStoreLock); an old picture is removed first. So a listed layout has its own picture or
//   none (the list then draws one from the layout), never another layout's, even after a kill.
// - A file of the store named like a picture ("NAME.png") is one only if it holds a picture; a layout
//   whose name ends in ".png" is never written over by another layout's picture.
// - RemoveLeftovers deletes the temporaries of saves that were killed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Trackwright {

enum class SaveResult { Saved, TakenElsewhere, Failed };

struct SaveOutcome {
    SaveResult result = SaveResult::Failed;
    std::string error;          // why, for Failed (already in the player's words)
    bool pictureSaved = false;  // false when the layout is kept without its picture
};

class LayoutStore {
public:
    // Saves a layout under a name that must still be free. `png` may be empty (no picture).
    static SaveOutcome SaveNew(const std::string& fileName, const std::vector<std::string>& lines,
                               const std::vector<std::uint8_t>& png);
    // Saves a layout over its own file (one that was loaded into the editor).
    static SaveOutcome Replace(const std::string& fileName, const std::vector<std::string>& lines,
                               const std::vector<std::uint8_t>& png);
    // Removes the hidden temporaries (".NAME.tmp-XXXXXX") of writes that never finished; skipped while
    // another instance is saving. Returns how many were removed.
    static int RemoveLeftovers();
};

}  // namespace Vantor::Trackwright
