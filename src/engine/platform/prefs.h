// The preference store: a persistent map from string keys to one int, one float or one string each.
//
// A key holds exactly one value of one type; setting it with another type replaces the old value, and a
// read of the wrong type answers like a read of an absent key (the read's default). No set or delete
// fails for the caller: a store that cannot save keeps the change, logs why, answers SaveProblem() with
// the reason until the change is on disk, and tries again. All calls come from the main thread.
//
// Several changes that belong together (a reward and the progress it pays for) go in one
// PrefsTransaction: they reach the disk in one commit or not at all.
//
// Sections: PrefsStore (the interface), PrefsTransaction, MemoryPrefsStore, SqlitePrefsStore,
// process-wide accessor.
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
    // The value under `key` with its type, or nothing when absent (for reads that judge a stored value
    // of the wrong type themselves).
    std::optional<PrefValue> GetValue(std::string_view key) { return Read(key); }
    // Removes `key`; removing an absent key is no error.
    void DeleteKey(std::string_view key) { Erase(key); }
    // Removes every key.
    void DeleteAll() { EraseAll(); }
    // Makes sure everything set so far is on disk; stores that commit each set treat it as a retry point.
    void Flush() { Sync(); }
    // Why changes made so far are not all on disk ("the disk is full"); empty while everything is saved.
    std::string SaveProblem() const { return Problem(); }
    // Gives a store that could not save another try when one is due; called once a frame, cheap otherwise.
    void Poll() { Retry(); }

    // True while a PrefsTransaction is open on this store.
    bool InTransaction() const { return transactionDepth_ > 0; }

private:
    friend class PrefsTransaction;
    // The outermost transaction opens: changes from here on are held back until EndBatch, which commits
    // them as one (`keep`) or drops them, leaving the store as it was at BeginBatch.
    virtual void BeginBatch() = 0;
    virtual void EndBatch(bool keep) = 0;

    virtual std::string Problem() const { return {}; }
    virtual void Retry() {}
    virtual std::optional<PrefValue> Read(std::string_view key) = 0;
    virtual void Write(std::string_view key, PrefValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
    virtual void Sync() = 0;

    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
};

// Groups the changes made while it lives into one commit: every set and delete is visible to reads at
// once, but the store writes them together when the outermost transaction closes, so a kill or a full
// disk never leaves some of them saved and others not. Transactions nest; only the outermost commits.
// Leaving the scope by an exception, or calling Rollback, drops every change of the whole (outermost)
// transaction. Main thread only; the store must outlive the transaction, and a transaction is never held
// across a wait (a coroutine's co_await): other code would write into it meanwhile.
class PrefsTransaction {
public:
    // Opens a transaction on `store` (the process-wide store when none is given).
    explicit PrefsTransaction(PrefsStore& store);
    PrefsTransaction();
    // Commits (or, while an exception unwinds, rolls back) unless Commit or Rollback already ran.
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    // Closes this level now, keeping its changes (they commit with the outermost transaction).
    void Commit() { Close(true); }
    // Closes this level now and drops every change of the outermost transaction.
    void Rollback() { Close(false); }

private:
    void Close(bool keep);
    PrefsStore* store_;
    int unwinding_;
    bool open_ = true;
};

// A store that lives in memory only: for tests and until the program opens the persistent store.
class MemoryPrefsStore final : public PrefsStore {
public:
    // Number of keys held (for tests).
    std::size_t Size() const { return values_.size(); }

private:
    void BeginBatch() override { snapshot_ = values_; }
    void EndBatch(bool keep) override;
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void Sync() override {}

    std::map<std::string, PrefValue, std::less<>> values_;
    std::map<std::string, PrefValue, std::less<>> snapshot_;
};

// The persistent store: one SQLite 3 database file in WAL mode with synchronous=FULL.
//
// Every set, delete and delete-all is its own committed transaction before the call returns, so killing
// the process at any moment loses nothing whose call returned; inside a PrefsTransaction the changes
// commit together when it closes. A file that is not a database or fails
// its quick check when opened is renamed to "<file>.damaged-<UTC timestamp>" (with its -wal and -shm
// files) and a fresh store starts. Several stores, in one process or several, may share a file: opening
// waits up to kOpenWaitSeconds for another instance that holds the file (one starting up, say), writers
// wait for each other (busy timeout) and every read sees the latest committed value.
//
// When the file cannot be written (a read-only folder, a full disk, a lock held too long) the store
// opens it read-only if it can, so stored values still read, and keeps each change in memory, visible
// to reads. Kept changes are written in the order they were made once a write succeeds; every row
// carries the time it was written, and a kept change never replaces a row another instance wrote after
// the change was made. The store tries again on every Flush and, from Poll, every kRetrySeconds.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens or creates the store at `file` (parent folders are created). Never throws.
    explicit SqlitePrefsStore(std::filesystem::path file);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    // The database file this store was opened on.
    const std::filesystem::path& File() const;
    // False while the file cannot be written (changes are kept in memory until it can).
    bool IsPersistent() const;
    // True when stored values are read from the file (also when it is open read-only).
    bool CanRead() const;
    // How long opening waits for another instance that holds the file, and the pause between retries.
    static constexpr double kOpenWaitSeconds = 10.0;
    static constexpr double kRetrySeconds = 2.0;
    // Where a damaged file was moved when this store opened; empty when nothing was moved.
    const std::filesystem::path& MovedAside() const;

    struct Impl;

private:
    void BeginBatch() override;
    void EndBatch(bool keep) override;
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void Sync() override;
    std::string Problem() const override;
    void Retry() override;

    std::unique_ptr<Impl> impl_;
};

// The store the game uses now: a MemoryPrefsStore until SetPrefs installs another. Main thread only.
PrefsStore& Prefs();
// Replaces the process-wide store (the old one is destroyed); null installs a fresh MemoryPrefsStore.
void SetPrefs(std::unique_ptr<PrefsStore> store);

}  // namespace tw
