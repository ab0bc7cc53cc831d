// SqlitePrefsStore: the preference store on one SQLite 3 file.
//
// Sections: schema and statements, opening (the wait for another instance, the damage check and the move
// aside, the read-only fallback), changes kept until they can be written, the store's calls.
//
// Table prefs(key TEXT PRIMARY KEY, type INTEGER, value, stamp INTEGER): type 0 = int (INTEGER), 1 = float
// (REAL; a NaN is stored as NULL because SQLite turns NaN into NULL anyway), 2 = string (TEXT). The type
// lives in its own column so that a float such as 30.0 never comes back as an int. `stamp` is the wall
// clock in milliseconds when the row was written (0 in files from before the column); a change that had
// to wait compares it to its own time so that it never replaces a row written after it was made.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/sqlite_support.h"

namespace tw {
namespace fs = std::filesystem;
using namespace sqlite_support;

namespace {

constexpr int kBusyTimeoutMs = 2000;
// While a failure spell lasts, a retry from a frame waits this long for a lock, not kBusyTimeoutMs.
constexpr int kRetryBusyTimeoutMs = 100;
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
    "stamp INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID";
constexpr const char* kAddStamp = "ALTER TABLE prefs ADD COLUMN stamp INTEGER NOT NULL DEFAULT 0";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
// A change written when it is made: it is the newest by definition, even if the clock went back.
constexpr const char* kUpsertNow =
    "INSERT INTO prefs(key, type, value, stamp) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE SET "
    "type = excluded.type, value = excluded.value, stamp = max(excluded.stamp, prefs.stamp + 1)";
// A change that waited: rows written after it was made stay.
constexpr const char* kUpsertKept =
    "INSERT INTO prefs(key, type, value, stamp) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE SET "
    "type = excluded.type, value = excluded.value, stamp = excluded.stamp WHERE prefs.stamp <= "
    "excluded.stamp";
constexpr const char* kDeleteKept = "DELETE FROM prefs WHERE key = ?1 AND stamp <= ?2";
constexpr const char* kDeleteAllKept = "DELETE FROM prefs WHERE stamp <= ?1";

// One change, in the order it was made. `deferred` once a write of it failed: it then yields to newer rows.
struct Change {
    enum class Kind { Set, Delete, DeleteAll } kind = Kind::Set;
    std::string key;
    PrefValue value;
    std::int64_t stamp = 0;
    bool deferred = false;
};

}  // namespace

struct SqlitePrefsStore::Impl {
    fs::path file;
    fs::path movedAside;
    sqlite3* db = nullptr;
    bool writable = false;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsertNow = nullptr;
    sqlite3_stmt* upsertKept = nullptr;
    sqlite3_stmt* deleteKept = nullptr;
    sqlite3_stmt* deleteAllKept = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    // Changes not on disk yet, oldest first; at most one per key, and nothing before a DeleteAll.
    std::vector<Change> kept;
    // Why the file could not be written last time, in the player's words; empty while writes succeed.
    std::string problem;
    std::chrono::steady_clock::time_point nextTry{};
    // While a transaction is open its changes wait in `kept`; `beforeBatch` is `kept` as it was.
    bool batching = false;
    std::vector<Change> beforeBatch;

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    std::vector<sqlite3_stmt**> Statements() {
        return {&select, &upsertNow, &upsertKept, &deleteKept, &deleteAllKept, &begin, &commit, &rollback};
    }

    void Close() {
        for (sqlite3_stmt** s : Statements()) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        writable = false;
    }

    // ---- opening ------------------------------------------------------------------------------------

    // Runs `sql` to completion; the first column of its first row, if any, goes to `firstRow`.
    int Run(const char* sql, std::string* firstRow = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        bool gotRow = false;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW && !gotRow && firstRow) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                *firstRow = text ? reinterpret_cast<const char*>(text) : "";
                gotRow = true;
            }
        }
        if (rc != SQLITE_DONE && stmt) rc = sqlite3_extended_errcode(db);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool Prepare(const char* sql, sqlite3_stmt** stmt, int& rc) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        return rc == SQLITE_OK;
    }

    // The quick check; Damaged when the file is not a sound database.
    OpenOutcome Check(std::string& reason, int& code) {
        std::string check;
        code = Run("PRAGMA quick_check", &check);
        if (code != SQLITE_OK) {
            reason = Error();
            return OutcomeOf(code);
        }
        if (check != "ok") {
            reason = "quick_check: " + check;
            return OpenOutcome::Damaged;
        }
        return OpenOutcome::Ok;
    }

    OpenOutcome TryOpen(std::string& reason, int& code) {
        code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            reason = Error();
            return OutcomeOf(code);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite opens a file it may not write for reading only, without an error.
        if (sqlite3_db_readonly(db, "main") == 1) {
            code = SQLITE_READONLY;
            reason = "the file or its folder cannot be written";
            return OpenOutcome::Failed;
        }
        if (OpenOutcome o = Check(reason, code); o != OpenOutcome::Ok) return o;

        std::string mode;
        if ((code = Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
            reason = Error();
            return OutcomeOf(code);
        }
        if (mode != "wal")
            Log::Warning("Preference store " + file.string() + " runs in journal mode " + mode);
        if ((code = Run("PRAGMA synchronous=FULL")) != SQLITE_OK || (code = Run(kCreateTable)) != SQLITE_OK) {
            reason = Error();
            return OutcomeOf(code);
        }
        // Files from before the stamp column get it; another instance may have added it meanwhile.
        sqlite3_stmt* probe = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT stamp FROM prefs LIMIT 0", -1, &probe, nullptr) != SQLITE_OK) {
            sqlite3_finalize(probe);
            probe = nullptr;
            code = Run(kAddStamp);
            if (code != SQLITE_OK && IsBusyCode(code)) {
                reason = Error();
                return OpenOutcome::Busy;
            }
        }
        sqlite3_finalize(probe);

        // A prepare fails here only when the file holds another program's table named prefs.
        for (auto [sql, stmt] :
             {std::pair{kSelect, &select}, std::pair{kUpsertNow, &upsertNow},
              std::pair{kUpsertKept, &upsertKept}, std::pair{kDeleteKept, &deleteKept},
              std::pair{kDeleteAllKept, &deleteAllKept}, std::pair{"BEGIN IMMEDIATE", &begin},
              std::pair{"COMMIT", &commit}, std::pair{"ROLLBACK", &rollback}}) {
            if (!Prepare(sql, stmt, code)) {
                reason = "not a preference store: " + Error();
                if (IsBusyCode(code)) return OpenOutcome::Busy;
                return IsDamageCode(code) || (code & 0xff) == SQLITE_ERROR ? OpenOutcome::Damaged
                                                                           : OpenOutcome::Failed;
            }
        }
        writable = true;
        return OpenOutcome::Ok;
    }

    // Opens the file for reading only; a WAL file in a folder that cannot be written needs `immutable`.
    bool TryOpenReadOnly() {
        for (const char* query : {"mode=ro", "immutable=1"}) {
            int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_extended_result_codes(db, 1);
                sqlite3_busy_timeout(db, kBusyTimeoutMs);
                std::string reason;
                int code = 0;
                if (Check(reason, code) == OpenOutcome::Ok && Prepare(kSelect, &select, code)) return true;
            }
            Close();
        }
        return false;
    }

    // Opens for writing, waiting up to kOpenWaitSeconds while another instance holds the file.
    OpenOutcome OpenWaiting(bool wait, std::string& reason, int& code) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration<double>(wait ? SqlitePrefsStore::kOpenWaitSeconds : 0.0);
        while (true) {
            OpenOutcome outcome = TryOpen(reason, code);
            if (outcome != OpenOutcome::Busy || std::chrono::steady_clock::now() >= deadline) return outcome;
            Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

    // Renames the file and its WAL companions; a stale WAL must never be replayed into a fresh file.
    bool MoveAside(std::string& error) {
        fs::path base = WithSuffix(file, ".damaged-" + UtcStamp());
        fs::path target = base;
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
            target = base;
            target += "-";
            target += std::to_string(n);
        }
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        for (const char* companion : {"-wal", "-shm"}) {
            fs::path from = WithSuffix(file, companion);
            if (fs::exists(from, ec)) fs::rename(from, WithSuffix(target, companion), ec);
            if (ec) {
                error = ec.message();
                return false;
            }
        }
        movedAside = target;
        return true;
    }

    // Something other than a file (a folder, a FIFO) is never opened: reading a FIFO would block for good.
    bool NotAFile(std::string& reason) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
        reason = file.filename().string() + " is not a file";
        return true;
    }

    // Opens for writing, or else for reading; false leaves the store without a file. `why` is the cause
    // in the player's words, `detail` SQLite's.
    bool Open(bool first, std::string& why, std::string& detail) {
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        if (NotAFile(detail)) {
            why = detail;
            return false;
        }
        int code = 0;
        OpenOutcome outcome = OpenWaiting(first, detail, code);
        if (outcome == OpenOutcome::Damaged && first) {
            // Renamed while still open: closing the last connection deletes the WAL by its name, and
            // the WAL must stay with the damaged file.
            std::string moveError;
            bool moved = MoveAside(moveError);
            Close();
            if (!moved) {
                detail = "damaged (" + detail + ") and could not be moved aside (" + moveError + ")";
                why = "the save file is damaged";
                return false;
            }
            std::string damage = detail;
            outcome = OpenWaiting(first, detail, code);
            if (outcome == OpenOutcome::Ok) {
                Log::Warning("Preference store " + file.string() + " was damaged (" + damage +
                             "); moved it to " + movedAside.string() + " and started a fresh store");
                return true;
            }
        }
        if (outcome == OpenOutcome::Ok) return true;
        Close();
        why = outcome == OpenOutcome::Damaged ? "the save file is damaged" : PlainReason(code, detail);
        if (outcome != OpenOutcome::Damaged) TryOpenReadOnly();
        return false;
    }

    void OpenFirst() {
        std::string why, detail;
        if (Open(true, why, detail)) return;
        problem = why;
        ScheduleRetry();
        if (db)
            Log::Error("Preference store " + file.string() + " cannot be written (" + detail +
                       "); stored values are read, changes are kept in memory until it can be written");
        else
            Log::Error("Preference store " + file.string() + " could not be opened (" + detail +
                       "); preferences are kept in memory for this run until it can be");
    }

    // ---- changes kept until they can be written -----------------------------------------------------

    void ScheduleRetry() {
        nextTry = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(SqlitePrefsStore::kRetrySeconds));
    }

    bool Step(sqlite3_stmt* stmt, int& rc) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) rc = sqlite3_extended_errcode(db);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

    bool Apply(const Change& c, int& rc) {
        const std::string_view key = c.key;
        switch (c.kind) {
            case Change::Kind::Set: {
                sqlite3_stmt* s = c.deferred ? upsertKept : upsertNow;
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (const int* i = std::get_if<int>(&c.value)) {
                    sqlite3_bind_int(s, 2, kTypeInt);
                    sqlite3_bind_int(s, 3, *i);
                } else if (const float* f = std::get_if<float>(&c.value)) {
                    sqlite3_bind_int(s, 2, kTypeFloat);
                    if (std::isnan(*f))
                        sqlite3_bind_null(s, 3);
                    else
                        sqlite3_bind_double(s, 3, static_cast<double>(*f));
                } else {
                    const std::string& str = std::get<std::string>(c.value);
                    sqlite3_bind_int(s, 2, kTypeString);
                    sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
                }
                sqlite3_bind_int64(s, 4, c.stamp);
                return Step(s, rc);
            }
            case Change::Kind::Delete:
                // A delete made now removes whatever is there; one that waited keeps newer rows.
                sqlite3_bind_text(deleteKept, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int64(deleteKept, 2,
                                   c.deferred ? c.stamp : std::numeric_limits<std::int64_t>::max());
                return Step(deleteKept, rc);
            case Change::Kind::DeleteAll:
                sqlite3_bind_int64(deleteAllKept, 1,
                                   c.deferred ? c.stamp : std::numeric_limits<std::int64_t>::max());
                return Step(deleteAllKept, rc);
        }
        return false;
    }

    // Writes every kept change in one transaction, in order; false keeps them all.
    bool WriteKept(int& rc) {
        // One change (every set while all is well) commits on its own, as a single statement.
        if (kept.size() == 1) return Apply(kept.front(), rc);
        if (!Step(begin, rc)) return false;
        for (const Change& c : kept)
            if (!Apply(c, rc)) {
                int ignored = 0;
                Step(rollback, ignored);
                return false;
            }
        if (Step(commit, rc)) return true;
        int ignored = 0;
        if (!sqlite3_get_autocommit(db)) Step(rollback, ignored);
        return false;
    }

    // Tries to bring the kept changes to disk (reopening for writing first when needed). Nothing is
    // written while a transaction is open: its changes go in the one commit that closes it.
    void Save() {
        if (batching) return;
        if (kept.empty()) {
            if (writable)
                problem.clear();  // a file that cannot be written stays a problem, and is retried on schedule
            return;
        }
        if (!writable) {
            Close();
            std::string why, detail;
            if (!Open(false, why, detail)) {
                problem = why;
                for (Change& c : kept) c.deferred = true;
                ScheduleRetry();
                return;
            }
        }
        int rc = SQLITE_OK;
        const bool retrying = !problem.empty();
        if (retrying) sqlite3_busy_timeout(db, kRetryBusyTimeoutMs);
        const bool written = WriteKept(rc);
        if (retrying) sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (written) {
            if (!problem.empty())
                Log::Info("Preference store " + file.string() + ": the kept changes are saved");
            kept.clear();
            problem.clear();
            return;
        }
        const std::string why = PlainReason(rc, Error());
        if (problem != why)
            Log::Error("Preference store " + file.string() + ": could not save " +
                       std::to_string(kept.size()) + " change(s) (" + Error() +
                       "); kept in memory and retried");
        problem = why;
        for (Change& c : kept) c.deferred = true;
        ScheduleRetry();
    }

    // A failure spell retries on schedule, so a locked file does not stall every set by the busy timeout.
    bool DueToTry() const { return problem.empty() || std::chrono::steady_clock::now() >= nextTry; }

    // Records a change and saves it, or keeps it when the store is waiting to retry.
    void Record(Change c) {
        c.stamp = NowMs();
        if (c.kind == Change::Kind::DeleteAll) {
            kept.clear();
        } else {
            std::erase_if(
                kept, [&](const Change& k) { return k.kind != Change::Kind::DeleteAll && k.key == c.key; });
        }
        const bool tryNow = DueToTry();
        c.deferred = !tryNow;
        kept.push_back(std::move(c));
        if (tryNow) Save();
    }

    // The newest kept change for `key`: found (value or absence), or nullptr to read the file.
    const Change* KeptFor(std::string_view key) const {
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->kind == Change::Kind::DeleteAll || it->key == key) return &*it;
        return nullptr;
    }

    std::optional<PrefValue> Select(std::string_view key) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::optional<PrefValue> out;
        int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW) {
            int type = sqlite3_column_int(select, 0);
            if (type == kTypeInt) {
                sqlite3_int64 v = sqlite3_column_int64(select, 1);
                constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
                constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
                out = PrefValue{static_cast<int>(v < lo ? lo : v > hi ? hi : v)};
            } else if (type == kTypeFloat) {
                out = sqlite3_column_type(select, 1) == SQLITE_NULL
                          ? PrefValue{std::numeric_limits<float>::quiet_NaN()}
                          : PrefValue{static_cast<float>(sqlite3_column_double(select, 1))};
            } else if (type == kTypeString) {
                const unsigned char* text = sqlite3_column_text(select, 1);
                int bytes = sqlite3_column_bytes(select, 1);
                out = PrefValue{std::string(text ? reinterpret_cast<const char*>(text) : "",
                                            static_cast<std::size_t>(bytes))};
            }
        } else if (rc != SQLITE_DONE) {
            Log::Error("Preference store: could not read \"" + std::string(key) + "\" (" + Error() + ")");
        }
        // Resetting ends the read transaction, so the WAL can be checkpointed and later reads see new data.
        sqlite3_reset(select);
        return out;
    }
};

SqlitePrefsStore::SqlitePrefsStore(fs::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->OpenFirst();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    Impl& s = *impl_;
    if (!s.kept.empty()) {
        s.Save();
        if (!s.kept.empty())
            Log::Error("Preference store " + s.file.string() + ": " + std::to_string(s.kept.size()) +
                       " change(s) could not be saved (" + s.problem + ")");
    }
    s.Close();
}

const fs::path& SqlitePrefsStore::File() const {
    return impl_->file;
}
bool SqlitePrefsStore::IsPersistent() const {
    return impl_->writable;
}
bool SqlitePrefsStore::CanRead() const {
    return impl_->db != nullptr;
}
const fs::path& SqlitePrefsStore::MovedAside() const {
    return impl_->movedAside;
}

std::optional<PrefValue> SqlitePrefsStore::Read(std::string_view key) {
    Impl& s = *impl_;
    if (const Change* c = s.KeptFor(key)) {
        if (c->kind == Change::Kind::Set) return c->value;
        return std::nullopt;
    }
    if (!s.db) return std::nullopt;
    return s.Select(key);
}

void SqlitePrefsStore::BeginBatch() {
    Impl& s = *impl_;
    s.beforeBatch = s.kept;
    s.batching = true;
}

void SqlitePrefsStore::EndBatch(bool keep) {
    Impl& s = *impl_;
    s.batching = false;
    if (!keep) {
        s.kept = std::move(s.beforeBatch);
    } else if (s.DueToTry()) {
        s.Save();
    }
    s.beforeBatch.clear();
}

void SqlitePrefsStore::Write(std::string_view key, PrefValue value) {
    impl_->Record({Change::Kind::Set, std::string(key), std::move(value)});
}

void SqlitePrefsStore::Erase(std::string_view key) {
    impl_->Record({Change::Kind::Delete, std::string(key), PrefValue{0}});
}

void SqlitePrefsStore::EraseAll() {
    impl_->Record({Change::Kind::DeleteAll, {}, PrefValue{0}});
}

void SqlitePrefsStore::Sync() {
    Impl& s = *impl_;
    s.Save();
    // Every change is already committed; folding the WAL into the main file keeps the WAL short.
    if (s.writable) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::string SqlitePrefsStore::Problem() const {
    if (impl_->kept.empty()) return {};
    return impl_->problem.empty() ? "the changes are not written yet" : impl_->problem;
}

void SqlitePrefsStore::Retry() {
    Impl& s = *impl_;
    if (!s.kept.empty() && std::chrono::steady_clock::now() >= s.nextTry) s.Save();
}

}  // namespace tw
