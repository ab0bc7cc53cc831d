// The typed reads shared by every store, the memory store and the process-wide accessor.
#include "engine/platform/prefs.h"

#include <exception>

namespace tw {

// Implements nested transactions, the typed reads and the memory store on top of the virtual Read,
// Write and batch calls. The transactions on one store share its depth counter and failure flag.
// The outermost one starts the batch, inner ones only change the counter, and the close that
// brings it back to zero ends the batch.
PrefsTransaction::PrefsTransaction(PrefsStore& store)
    : store_(&store), unwinding_(std::uncaught_exceptions()) {
    if (store_->transactionDepth_++ == 0) {
        store_->transactionFailed_ = false;
        store_->BeginBatch();
    }
}

PrefsTransaction::PrefsTransaction() : PrefsTransaction(Prefs()) {}

PrefsTransaction::~PrefsTransaction() {
    // A higher count than at construction means a new exception is unwinding this scope. Comparing
    // counts lets a transaction opened during an earlier unwinding still commit: 1 <= 1 keeps.
    if (open_) Close(std::uncaught_exceptions() <= unwinding_);
}

void PrefsTransaction::Close(bool keep) {
    if (!open_) return;
    open_ = false;
    // One dropped level fails the whole batch: after an inner Rollback, an outer Commit still ends
    // in EndBatch(false).
    if (!keep) store_->transactionFailed_ = true;
    if (--store_->transactionDepth_ == 0) store_->EndBatch(!store_->transactionFailed_);
}

int PrefsStore::GetInt(std::string_view key, int def) {
    std::optional<PrefValue> v = Read(key);
    if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
    return def;
}

float PrefsStore::GetFloat(std::string_view key, float def) {
    std::optional<PrefValue> v = Read(key);
    if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
    return def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) {
    std::optional<PrefValue> v = Read(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(std::move(*v));
    return std::string(def);
}

std::optional<PrefValue> MemoryPrefsStore::Read(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::Write(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void MemoryPrefsStore::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::EraseAll() {
    values_.clear();
}

void MemoryPrefsStore::EndBatch(bool keep) {
    // Puts back the copy BeginBatch took.
    if (!keep) values_ = std::move(snapshot_);
    snapshot_.clear();
}

namespace {

std::unique_ptr<PrefsStore>& CurrentStore() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    return store;
}

}  // namespace

PrefsStore& Prefs() {
    return *CurrentStore();
}

void SetPrefs(std::unique_ptr<PrefsStore> store) {
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    // This destroys the old store, so no transaction may still be open on it and references from
    // Prefs() end here.
    CurrentStore() = std::move(store);
}

}  // namespace tw
