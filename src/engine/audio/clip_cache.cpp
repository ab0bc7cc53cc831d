/*
 * Stores rendered clips as files and reads them back, checking each file closely enough that a
 * mismatch leads to a new render. CachedClip drives the rest: it copies the folder once, tries
 * ReadClipFile, and on null calls the render function and hands the result to WriteClipFile. The
 * folder is the only mutable shared state; its mutex is released before any file work or rendering
 * starts, so two threads asking for the same missing clip may both render it.
 */
#include "engine/audio/clip_cache.h"

#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic{'T', 'W', 'C', 'L', 'I', 'P', '1', '\n'};
// Far more than any generated clip (ten minutes of stereo at 48 kHz), so a damaged count reads as damage.
constexpr std::uint64_t kMaxSamples = 60ull * 10 * 48000 * 2;

struct Header {
    std::array<char, 8> magic;
    std::uint64_t key;
    std::uint32_t sampleRate;
    std::uint32_t channels;
    std::uint64_t sampleCount;
    std::uint64_t checksum;
};
// 8 + 8 + 4 + 4 + 8 + 8 bytes leave no padding, so the memcpy on writing and the read agree on the
// layout. Moving or adding a field changes the file format.
static_assert(sizeof(Header) == 40, "the header is written as it lies in memory");

std::mutex& DirMutex() {
    static std::mutex m;
    return m;
}
fs::path& DirSlot() {
    static fs::path dir;
    return dir;
}

std::uint64_t Checksum(const std::vector<float>& samples) {
    return HashBytes(
        std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)));
}

// Clip names become file names: anything but letters, digits, '-' and '_' is replaced.
std::string FileName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        out += plain ? c : '_';
    }
    // "door/open" gives "door_open.clip", and an empty name gives "clip.clip".
    return (out.empty() ? "clip" : out) + ".clip";
}

}  // namespace

// Passing an earlier result as `hash` continues it: "ab" then "c" hashes like "abc", and so does
// "a" then "bc", unless the caller puts separators between the parts.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

void SetClipCacheDir(const fs::path& dir) {
    std::lock_guard lock(DirMutex());
    DirSlot() = dir;
}

fs::path ClipCacheDir() {
    std::lock_guard lock(DirMutex());
    return DirSlot();
}

bool WriteClipFile(const fs::path& file, std::uint64_t key, const AudioClip& clip, std::string* error) {
    const AudioClip& c = clip.Resolved();
    Header h{kMagic,
             key,
             static_cast<std::uint32_t>(c.sampleRate),
             static_cast<std::uint32_t>(c.channels),
             c.samples.size(),
             Checksum(c.samples)};
    std::vector<std::uint8_t> bytes(sizeof h + c.samples.size() * sizeof(float));
    std::memcpy(bytes.data(), &h, sizeof h);
    if (!c.samples.empty())
        std::memcpy(bytes.data() + sizeof h, c.samples.data(), c.samples.size() * sizeof(float));
    std::error_code ec;
    // With an error code, a failure to make the folder does not throw; the result returned is that
    // of the write below.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    return WriteFileAtomically(file, bytes, error);
}

ClipRef ReadClipFile(const fs::path& file, std::uint64_t key, std::string name) {
    std::ifstream in(file, std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    // These checks come before the vector is sized, so a damaged count cannot ask for a huge
    // allocation. A stereo count of 5 is refused because it ends in the middle of a frame.
    if (h.magic != kMagic || h.key != key || h.sampleRate == 0 || h.channels == 0 ||
        h.sampleCount > kMaxSamples || h.sampleCount % h.channels != 0)
        return nullptr;
    std::vector<float> samples(h.sampleCount);
    if (!in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(h.sampleCount * sizeof(float))))
        return nullptr;
    // The file has to end right after the last sample: one extra byte makes it count as absent.
    if (in.peek() != std::ifstream::traits_type::eof() || Checksum(samples) != h.checksum) return nullptr;
    return MakeClip(std::move(name), std::move(samples), int(h.sampleRate), int(h.channels));
}

ClipRef CachedClip(std::string_view name, std::uint64_t key, const std::function<ClipRef()>& render) {
    const fs::path dir = ClipCacheDir();
    if (dir.empty()) return render();
    const fs::path file = dir / FileName(name);
    if (ClipRef cached = ReadClipFile(file, key, std::string(name))) return cached;
    ClipRef made = render();
    if (!made) return made;
    std::string error;
    if (!WriteClipFile(file, key, *made, &error)) Log::Warning("Sound cache: " + error);
    return made;
}

}  // namespace tw
