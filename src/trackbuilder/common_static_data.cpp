/*
 * Turns store names into paths and reads, writes, lists and deletes the files behind them, with a
 * few text and button helpers beside that. A name given by a caller goes through StorePath, which
 * throws on a bad one, unless a yes-or-no query has turned it down first. Text and pictures alike
 * are written by WriteWhole under the store's lock; reads take no lock and bring the whole file
 * into memory before it is split. Nothing is cached, so each call sees the directory as it is at
 * that moment.
 */
#include "trackbuilder/common_static_data.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/assets/image.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/ui/selectable.h"
#include "trackbuilder/track_store_lock.h"
#include "trackbuilder/ui_bridges.h"

namespace Vantor::Trackwright {

// The result has at least one field: empty text gives one empty string, and "a,b," split at the
// comma gives "a", "b" and "".
std::vector<std::string> SplitAt(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A missing field and an empty one look the same to the caller. Text after the next separator is
// cut off: field 1 of "a_b_c" at '_' is "b".
std::string FieldAt(std::string_view text, char sep, std::size_t i) {
    std::vector<std::string> fields = SplitAt(text, sep);
    return i < fields.size() ? fields[i] : std::string();
}

std::string CommonStaticData::WhyInvalidStoreName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "\"" + std::string(name) + "\" is not a file name";
    if (name.size() > kMaxFileNameBytes)
        return "the name is longer than " + std::to_string(kMaxFileNameBytes) + " bytes";
    // Read as unsigned char so that the bytes of UTF-8 letters, 0x80 and up, do not turn negative
    // and fall under the control character test; they are accepted.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "the name holds a path separator";
        if (c < 0x20 || c == 0x7F) return "the name holds a control character";
    }
    return {};
}

std::filesystem::path CommonStaticData::StorePath(std::string_view fileName) {
    const std::string why = WhyInvalidStoreName(fileName);
    if (!why.empty()) throw TrackFileError("refused track file name: " + why);
    // Joining with an absolute path would replace the directory; a name that passed the check
    // holds no separator and stays a plain child of it.
    return tw::TracksDir() / std::string(fileName);
}

namespace {

// Every write replaces the whole file through a temporary and a rename (engine/platform/atomic_file.h),
// under the store's lock, so that the store's clean-up never takes a temporary still being written.
void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
    // Held as a local until the function returns, so the lock covers the temporary file and its
    // rename, and ends on a throw as well.
    TrackStoreLock lock;
    if (!lock.Held()) throw TrackFileError("cannot write " + path.string() + ": " + lock.Why());
    std::string error;  // names the file and the cause
    if (!tw::WriteFileAtomically(path, bytes, &error)) throw TrackFileError(error);
}

std::string ReadWhole(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as stored; getStringList sorts out the three kinds itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TrackFileError("cannot read " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw TrackFileError("cannot read " + path.string());
    return bytes;
}

}  // namespace

void CommonStaticData::saveStringList(const std::vector<std::string>& dataList, const std::string& fileName) {
    std::string bytes;
    // An entry that holds a line break itself comes back from getStringList as two entries.
    for (const std::string& line : dataList) {
        bytes += line;
        bytes += '\n';
    }
    WriteWhole(StorePath(fileName), bytes);
}

std::vector<std::string> CommonStaticData::getStringList(const std::string& fileName) {
    const std::string bytes = ReadWhole(StorePath(fileName));
    std::vector<std::string> out;
    std::string line;
    // True while the current line has text but no line end yet. It keeps the final LF from adding
    // an empty entry: "a\n" gives one entry, while "a\n\nb" gives "a", "" and "b".
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r') {
            out.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is emptied before the next line
            // is collected.
            line.clear();
            open = false;
            // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty
            // line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) out.push_back(std::move(line));
    return out;
}

void CommonStaticData::saveStringToFile(const std::string& fileName, const std::string& val) {
    WriteWhole(StorePath(fileName), val + "\n");
}

std::string CommonStaticData::readOneLineFromFile(const std::string& fileName) {
    return ReadWhole(StorePath(fileName));
}

bool CommonStaticData::_fileExists(const std::string& fileName) {
    // Checked first because StorePath throws on a bad name, and this query answers false instead.
    if (!IsValidStoreName(fileName)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(StorePath(fileName), ec);
}

std::vector<std::string> CommonStaticData::getAllDirFiles() {
    std::vector<std::string> out;
    // A directory that cannot be opened sets `ec` and gives an empty list; an error on the way
    // ends the listing with what was found so far.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(tw::TracksDir(), ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from `ec`, so an entry whose type cannot be read is left out without ending
        // the loop.
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        // A temporary that an interrupted write left behind is no file of the store.
        if (name.starts_with('.') && name.find(".tmp-") != std::string::npos) continue;
        if (it->is_regular_file(typeError)) out.push_back(it->path().string());
    }
    return out;
}

void CommonStaticData::deleteFile(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::remove(StorePath(fileName), ec);
    if (ec) throw TrackFileError("cannot delete " + fileName + ": " + ec.message());
}

void CommonStaticData::saveTexure(const std::string& _name, const std::vector<std::uint8_t>& data) {
    // The suffix is added before the length check, so `_name` itself may have at most 226 of the
    // 230 bytes.
    WriteWhole(StorePath(_name + ".png"),
               std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void CommonStaticData::saveTexure(const std::string& _name, const tw::Texture& data) {
    tw::Image image;
    image.width = data.Width();
    image.height = data.Height();
    image.pixels = data.Pixels();
    const std::vector<std::uint8_t> png = tw::EncodePng(image);
    // Thrown before anything is written, so an earlier thumbnail stays in place.
    if (png.empty()) throw TrackFileError("cannot encode the picture " + _name);
    saveTexure(_name, png);
}

bool CommonStaticData::IsPictureFile(const std::string& fileName) {
    if (!IsValidStoreName(fileName)) return false;
    std::ifstream in(StorePath(fileName), std::ios::binary);
    std::uint8_t head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // Only the bytes really read are judged: a shorter file passes fewer than 8, a missing one
    // none.
    return tw::LooksLikeImage(std::span<const std::uint8_t>(head, std::size_t(in.gcount())));
}

tw::TextureRef CommonStaticData::getTextureFromFile(const std::string& _fileName) {
    const std::string picture = _fileName + ".png";
    if (!_fileExists(picture)) return nullptr;
    // A layout whose own name ends in ".png" is no picture of the layout before it.
    if (!IsPictureFile(picture)) return nullptr;
    // The size is read from the header first: a picture of 16,000 x 4,000 would take a quarter of a
    // gigabyte to show as a 280 x 200 thumbnail.
    std::string why;
    // If the header gives no size, the limit is passed over and the load below decides; when that
    // fails too, the grey placeholder is returned.
    if (const std::optional<tw::ImageSize> size = tw::ReadImageSize(StorePath(picture), &why)) {
        if (size->width > kMaxThumbnailSide || size->height > kMaxThumbnailSide) {
            tw::Log::Warning("CommonStaticData: the picture " + picture + " is " +
                             std::to_string(size->width) + " x " + std::to_string(size->height) +
                             " pixels, over " + std::to_string(kMaxThumbnailSide) +
                             " a side; it is not shown");
            return nullptr;
        }
    }
    auto texture = std::make_shared<tw::Texture>(_fileName, 4, 4, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    tw::ImageResult image = tw::LoadImageFile(StorePath(_fileName + ".png"));
    if (image) {
        // The size is set first so that the pixels go into a texture of matching dimensions.
        texture->Resize(image->width, image->height);
        texture->SetPixels(image->pixels);
    }
    return texture;
}

std::string CommonStaticData::getValueBetweenChar(char first, char second, std::string_view s) {
    const std::size_t fa = s.find(first), fb = s.find(second);
    // For "tile(12)" the positions are 4 and 7, so the length is 2 and the text from index 5 is
    // "12". A missing `second` counts as 0, which makes the length negative and leads to the
    // throw. "()" is valid and gives an empty string.
    const long a = fa == std::string_view::npos ? 0 : long(fa);
    const long b = fb == std::string_view::npos ? 0 : long(fb);
    const long length = b - a - 1;
    if (length < 0)
        throw std::invalid_argument("getValueBetweenChar: no '" + std::string(1, second) + "' after '" +
                                    std::string(1, first) + "' in \"" + std::string(s) + "\"");
    return std::string(s.substr(std::size_t(a + 1), std::size_t(length)));
}

std::string CommonStaticData::RemoveNonAlphanumeric(std::string_view text) {
    std::string out;
    // Explicit ranges instead of isalnum keep the result independent of the locale; the bytes of
    // non-ASCII letters are dropped.
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

void CommonStaticData::setButton(tw::GameObject* go, bool wantActive) {
    if (!go) return;
    // The two components are looked up separately, so an object that has just one of them still
    // gets that one set.
    if (auto* button = go->GetComponent<tw::Button>()) button->interactable = wantActive;
    if (auto* bridge = go->GetComponent<KXUIButtonMessageForUUI>()) bridge->SetEnabled(wantActive);
}

void CommonStaticData::setButtonList(const std::vector<tw::Button*>& go, bool wantActive) {
    // Goes through the button's object, so that the click bridge beside the button is switched
    // too; null entries are passed over.
    for (tw::Button* b : go)
        if (b) setButton(b->gameObject(), wantActive);
}

}  // namespace Vantor::Trackwright
