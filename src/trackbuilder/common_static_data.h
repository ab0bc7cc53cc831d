// CommonStaticData: the file layer under every saved track. All files are flat files in the store directory
// (tw::TracksDir(), $XDG_DATA_HOME/trackwright/tracks); a name is used as the file name unchanged, except
// that the thumbnail operations append ".png".
//
// Formats: a string-list file is UTF-8 text, one entry per line, every line ending in LF (an empty list is
// an empty file); reading accepts LF, CR LF and a lone CR. A single-value file is the value and one LF.
// Every write goes through a temporary name and a rename, under the store's lock (TrackStoreLock), so a
// failed write leaves the old file.
//
// Failures: reading a missing or unreadable file and any failed write throw TrackFileError. A name that
// could leave the store directory or is no valid file name (see IsValidStoreName) also throws: names come
// from the user, and the store must not write outside its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "motion/rail_switch.h"

namespace tw {
class Button;
}

namespace Vantor::Trackwright {

class TrackFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommonStaticData {
public:
    static constexpr int totaalNumberOfTrackParts = 120;
    // Longest file name the store accepts, in bytes (leaves room for ".png" and the temporary suffix).
    static constexpr std::size_t kMaxFileNameBytes = 230;

    struct RotateRailSwitchData {
        tw::Ref<KXRotateRailSwitch> kXRotateRailSwitchScript;
        KXRotateRailSwitch::SwitchState switchState = KXRotateRailSwitch::SwitchState::GoAhead;
        int positionIdx = 0;
    };

    // Why `fileName` may not name a file of the store, or empty when it may: empty names, "." and "..",
    // path separators, control characters and names longer than kMaxFileNameBytes are refused.
    static std::string WhyInvalidStoreName(std::string_view fileName);
    static bool IsValidStoreName(std::string_view fileName) { return WhyInvalidStoreName(fileName).empty(); }
    // The store directory + "/" + name. Throws TrackFileError for an invalid name.
    static std::filesystem::path StorePath(std::string_view fileName);

    static void saveStringList(const std::vector<std::string>& dataList, const std::string& fileName);
    static std::vector<std::string> getStringList(const std::string& fileName);
    static void saveStringToFile(const std::string& fileName, const std::string& val);
    // The whole content, line ends included.
    static std::string readOneLineFromFile(const std::string& fileName);
    static bool _fileExists(const std::string& fileName);
    // Full paths of the regular files directly in the store, in directory order.
    static std::vector<std::string> getAllDirFiles();
    // Deleting a missing file is no error.
    static void deleteFile(const std::string& fileName);
    static void saveTexure(const std::string& _name, const std::vector<std::uint8_t>& data);
    static void saveTexure(const std::string& _name, const tw::Texture& data);
    // The picture stored as _fileName + ".png"; nullptr when there is none, when that file is no picture
    // (a layout named so) or when its header declares more than kMaxThumbnailSide pixels a side (logged).
    // A damaged picture gives a 4 x 4 grey texture.
    static tw::TextureRef getTextureFromFile(const std::string& _fileName);
    // Largest width or height of a picture that the store shows.
    static constexpr int kMaxThumbnailSide = 2048;
    // True when the file begins like a picture (PNG or JPEG). A file named like a thumbnail is one only
    // then; otherwise it is a layout whose own name ends in ".png".
    static bool IsPictureFile(const std::string& fileName);

    // The text after the first `first` (or from index 1 when absent) up to the first `second`. Throws
    // std::invalid_argument when `second` is missing or does not come after `first`.
    static std::string getValueBetweenChar(char first, char second, std::string_view completeString);
    // Only the ASCII letters and digits of `text`, in order.
    static std::string RemoveNonAlphanumeric(std::string_view text);

    // The button's interactable flag and its click bridge's enabled flag take `wantActive`; null does
    // nothing.
    static void setButton(tw::GameObject* go, bool wantActive);
    static void setButtonList(const std::vector<tw::Button*>& go, bool wantActive);
};

// Splits at every `sep` (empty fields kept), like the framework's string split.
std::vector<std::string> SplitAt(std::string_view text, char sep);
// Field `i` of SplitAt, or empty when there are fewer fields.
std::string FieldAt(std::string_view text, char sep, std::size_t i);

}  // namespace Vantor::Trackwright
