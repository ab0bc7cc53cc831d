// SqlitePrefsStore: the preference store on one SQLite 3 file.
//
// Sections: schema and statements, opening (with the damage check and the move aside), reads and writes,
// values that could not be saved.
//
// Table prefs(key TEXT PRIMARY KEY, type INTEGER, value): type 0 = int (INTEGER), 1 = float (REAL; a NaN
// is stored as NULL because SQLite turns NaN into NULL anyway), 2 = string (TEXT). The type lives in its
// own column so that a float such as 30.0 never comes back as an int.
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

enum class OpenOutcome { Ok, Damaged, Failed };

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

}  // namespace

struct SqlitePrefsStore::Impl {
    fs::path file;
    fs::path movedAside;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    // Values whose write did not reach the file (all values when db is null); nullopt is a delete.
    std::map<std::string, std::optional<PrefValue>, std::less<>> unsaved;
    // A DeleteAll that did not reach the file: rows on disk count as absent until it does.
    bool clearUnsaved = false;

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    void Close() {
        for (sqlite3_stmt** s : {&select, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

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
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    OpenOutcome TryOpen(std::string& reason) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            reason = Error();
            return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        std::string check;
        rc = Run("PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) {
            reason = Error();
            return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        }
        if (check != "ok") {
            reason = "quick_check: " + check;
            return OpenOutcome::Damaged;
        }

        std::string mode;
        rc = Run("PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) {
            reason = Error();
            return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        }
        if (mode != "wal")
            Log::Warning("Preference store " + file.string() + " runs in journal mode " + mode);
        if ((rc = Run("PRAGMA synchronous=FULL")) != SQLITE_OK || (rc = Run(kCreateTable)) != SQLITE_OK) {
            reason = Error();
            return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        }

        // A prepare fails here only when the file holds another program's table named prefs.
        for (auto [sql, stmt] : {std::pair{kSelect, &select}, std::pair{kUpsert, &upsert},
                                 std::pair{kDelete, &erase}, std::pair{kDeleteAll, &eraseAll}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                reason = "not a preference store: " + Error();
                return IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenOutcome::Damaged
                                                                       : OpenOutcome::Failed;
            }
        }
        return OpenOutcome::Ok;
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

    void Open() {
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        std::string reason;
        OpenOutcome outcome = TryOpen(reason);
        if (outcome == OpenOutcome::Damaged) {
            // Renamed while still open: closing the last connection deletes the WAL by its name, and
            // the WAL must stay with the damaged file.
            std::string moveError;
            bool moved = MoveAside(moveError);
            Close();
            if (!moved) {
                Log::Error("Preference store " + file.string() + " is damaged (" + reason +
                           ") and could not be moved aside (" + moveError +
                           "); preferences are kept in memory for this run");
                return;
            }
            std::string damage = reason;
            outcome = TryOpen(reason);
            if (outcome == OpenOutcome::Ok) {
                Log::Warning("Preference store " + file.string() + " was damaged (" + damage +
                             "); moved it to " + movedAside.string() + " and started a fresh store");
                return;
            }
        }
        if (outcome != OpenOutcome::Ok) {
            Close();
            Log::Error("Preference store " + file.string() + " could not be opened (" + reason +
                       "); preferences are kept in memory for this run");
        }
    }

    // Runs a prepared statement whose parameters are bound; true when it completed.
    bool Step(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

    bool Put(std::string_view key, const PrefValue& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, kTypeInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, kTypeFloat);
            if (std::isnan(*f))
                sqlite3_bind_null(upsert, 3);
            else
                sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, kTypeString);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (Step(upsert)) return true;
        Log::Error("Preference store: could not save \"" + std::string(key) + "\" (" + Error() +
                   "); kept in memory and retried on flush");
        return false;
    }

    bool Delete(std::string_view key) {
        sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (Step(erase)) return true;
        Log::Error("Preference store: could not delete \"" + std::string(key) + "\" (" + Error() +
                   "); retried on flush");
        return false;
    }

    bool DeleteEverything() {
        if (Step(eraseAll)) return true;
        Log::Error("Preference store: could not delete all keys (" + Error() + "); retried on flush");
        return false;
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

    // Writes what earlier failures left in memory; true when nothing is left.
    bool RetryUnsaved() {
        if (!db) return false;
        if (clearUnsaved) {
            if (!DeleteEverything()) return false;
            clearUnsaved = false;
        }
        for (auto it = unsaved.begin(); it != unsaved.end();) {
            bool ok = it->second ? Put(it->first, *it->second) : Delete(it->first);
            it = ok ? unsaved.erase(it) : std::next(it);
        }
        return unsaved.empty();
    }
};

SqlitePrefsStore::SqlitePrefsStore(fs::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->Open();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (impl_->db && (impl_->clearUnsaved || !impl_->unsaved.empty()) && !impl_->RetryUnsaved())
        Log::Error("Preference store " + impl_->file.string() + ": " + std::to_string(impl_->unsaved.size()) +
                   " changes could not be saved");
    impl_->Close();
}

const fs::path& SqlitePrefsStore::File() const {
    return impl_->file;
}
bool SqlitePrefsStore::IsPersistent() const {
    return impl_->db != nullptr;
}
const fs::path& SqlitePrefsStore::MovedAside() const {
    return impl_->movedAside;
}

std::optional<PrefValue> SqlitePrefsStore::Read(std::string_view key) {
    Impl& s = *impl_;
    if (auto it = s.unsaved.find(key); it != s.unsaved.end()) return it->second;
    if (!s.db || s.clearUnsaved) return std::nullopt;
    return s.Select(key);
}

void SqlitePrefsStore::Write(std::string_view key, PrefValue value) {
    Impl& s = *impl_;
    bool saved = s.db && (!s.clearUnsaved || s.RetryUnsaved()) && s.Put(key, value);
    if (saved) {
        if (auto it = s.unsaved.find(key); it != s.unsaved.end()) s.unsaved.erase(it);
    } else {
        s.unsaved.insert_or_assign(std::string(key), std::move(value));
    }
}

void SqlitePrefsStore::Erase(std::string_view key) {
    Impl& s = *impl_;
    bool saved = s.db && (!s.clearUnsaved || s.RetryUnsaved()) && s.Delete(key);
    if (saved) {
        if (auto it = s.unsaved.find(key); it != s.unsaved.end()) s.unsaved.erase(it);
    } else {
        s.unsaved.insert_or_assign(std::string(key), std::nullopt);
    }
}

void SqlitePrefsStore::EraseAll() {
    Impl& s = *impl_;
    s.unsaved.clear();
    if (s.db) s.clearUnsaved = !s.DeleteEverything();
}

void SqlitePrefsStore::Sync() {
    Impl& s = *impl_;
    if (!s.db) return;
    s.RetryUnsaved();
    // Every change is already committed; folding the WAL into the main file keeps the WAL short.
    sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace tw
