// The preference store: a persistent map from string keys to one int, one float or one string each.
//
// A key holds exactly one value of one type; setting it with another type replaces the old value, and a
// read of the wrong type answers like a read of an absent key (the read's default). No operation reports
// failure to the caller: stores log what went wrong and keep going. All calls come from the main thread.
//
// Sections: PrefsStore (the interface), MemoryPrefsStore, SqlitePrefsStore, process-wide accessor.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tw {

// One stored value; the alternative is the key's type.
using PrefValue = std::variant<int, float, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // Stores `value` under `key`, replacing any value of any type; visible to every later read at once.
    void SetInt(std::string_view key, int value) { Write(key, PrefValue{value}); }
    // Stores `value` under `key`, replacing any value of any type.
    void SetFloat(std::string_view key, float value) { Write(key, PrefValue{value}); }
    // Stores `value` under `key`, replacing any value of any type.
    void SetString(std::string_view key, std::string_view value) {
        Write(key, PrefValue{std::string(value)});
    }

    // The int under `key`; 0 when absent or not an int.
    int GetInt(std::string_view key) { return GetInt(key, 0); }
    // The int under `key`; `def` when absent or not an int.
    int GetInt(std::string_view key, int def);
    // The float under `key`; 0 when absent or not a float.
    float GetFloat(std::string_view key) { return GetFloat(key, 0.0f); }
    // The float under `key`; `def` when absent or not a float.
    float GetFloat(std::string_view key, float def);
    // The string under `key`; "" when absent or not a string.
    std::string GetString(std::string_view key) { return GetString(key, {}); }
    // The string under `key`; `def` when absent or not a string.
    std::string GetString(std::string_view key, std::string_view def);

    // True when `key` holds a value of any type.
    bool HasKey(std::string_view key) { return Read(key).has_value(); }
    // Removes `key`; removing an absent key is no error.
    void DeleteKey(std::string_view key) { Erase(key); }
    // Removes every key.
    void DeleteAll() { EraseAll(); }
    // Makes sure everything set so far is on disk; stores that commit each set treat it as a retry point.
    void Flush() { Sync(); }

private:
    virtual std::optional<PrefValue> Read(std::string_view key) = 0;
    virtual void Write(std::string_view key, PrefValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
    virtual void Sync() = 0;
};

// A store that lives in memory only: for tests and until the program opens the persistent store.
class MemoryPrefsStore final : public PrefsStore {
public:
    // Number of keys held (for tests).
    std::size_t Size() const { return values_.size(); }

private:
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void Sync() override {}

    std::map<std::string, PrefValue, std::less<>> values_;
};

// The persistent store: one SQLite 3 database file in WAL mode with synchronous=FULL.
//
// Every set, delete and delete-all is its own committed transaction before the call returns, so killing
// the process at any moment loses nothing whose call returned. A file that is not a database or fails
// its quick check when opened is renamed to "<file>.damaged-<UTC timestamp>" (with its -wal and -shm
// files) and a fresh store starts. Several stores, in one process or several, may share a file: writers
// wait for each other (busy timeout) and every read sees the latest committed value. If the file cannot
// be used at all the store keeps values in memory for the run. Writes that fail are kept in memory,
// still visible to reads, and retried by Flush.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens or creates the store at `file` (parent folders are created). Never throws.
    explicit SqlitePrefsStore(std::filesystem::path file);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // The database file this store was opened on.
    const std::filesystem::path& File() const;
    // False when the file could not be used and values live in memory for this run.
    bool IsPersistent() const;
    // Where a damaged file was moved when this store opened; empty when nothing was moved.
    const std::filesystem::path& MovedAside() const;

    struct Impl;

private:
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void Sync() override;

    std::unique_ptr<Impl> impl_;
};

// The store the game uses now: a MemoryPrefsStore until SetPrefs installs another. Main thread only.
PrefsStore& Prefs();
// Replaces the process-wide store (the old one is destroyed); null installs a fresh MemoryPrefsStore.
void SetPrefs(std::unique_ptr<PrefsStore> store);

}  // namespace tw
