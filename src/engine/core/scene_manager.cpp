/*
 * Keeps builders under scene names and swaps one scene for another in two steps. LoadScene checks
 * the name and notes it in pending_; ProcessPending later hands it to LoadNow, which runs the
 * builder and touches the world's current roots only if that succeeds. Build indexes are positions
 * in a separate list of names, so an index is turned into a name and then takes the same path.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace tw {

void SceneManager::Register(std::string name, Builder builder) {
    for (Entry& e : entries_)
        if (e.name == name) {
            // Registering a name again replaces its builder in place, so names stay unique and
            // keep their position in Names().
            e.builder = std::move(builder);
            return;
        }
    entries_.push_back(Entry{std::move(name), std::move(builder)});
}

void SceneManager::RegisterFile(std::string name, std::filesystem::path file) {
    // The lambda holds its own copy of the path and reads the file at each load, so a broken file
    // shows up as a failed load, not here.
    Register(std::move(name), [file](World& w, std::vector<GameObject*>& roots, std::string& error) {
        return BuildSceneFile(w, file, roots, error);
    });
}

void SceneManager::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    // Subfolders are not searched. The stem becomes the scene name, so Intro.json registers as
    // "Intro".
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            RegisterFile(entry.path().stem().string(), entry.path());
}

void SceneManager::SetBuildOrder(std::vector<std::string> names) {
    buildOrder_ = std::move(names);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildOrder_.size(); ++i)
        if (buildOrder_[i] == name) return int(i);
    return -1;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::Has(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!FindEntry(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // A second request before ProcessPending overwrites the first, so the last one wins.
    pending_ = std::string(name);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || std::size_t(buildIndex) >= buildOrder_.size()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    return LoadScene(buildOrder_[std::size_t(buildIndex)]);
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    // Cleared before the load, so a LoadScene call made while the new scene starts up is kept for
    // the next ProcessPending.
    pending_.clear();
    std::string error;
    if (!LoadNow(name, &error)) Log::Error(error);
}

bool SceneManager::LoadNow(std::string_view name, std::string* error) {
    const Entry* e = FindEntry(name);
    std::string why;
    std::vector<GameObject*> roots;
    bool ok = false;
    if (!e) {
        why = "no scene \"" + std::string(name) + "\"";
    } else {
        ok = e->builder(world_, roots, why);
    }
    if (!ok) {
        ++loadsDone_;
        lastError_ = "scene \"" + std::string(name) + "\" failed to load: " + why;
        if (error) *error = lastError_;
        return false;
    }
    // The new scene is complete: tear down the old one, keeping the survivors.
    std::vector<Transform*> old = world_.RootTransforms();
    for (Transform* t : old) {
        GameObject* g = t->gameObject();
        if (!g->dontDestroyOnLoad_ && Object::Resolve(g->id())) world_.DestroyNow(g);
    }
    activeName_ = std::string(name);
    world_.AdoptTemplates(roots);
    // Systems are told only after the old roots are destroyed and the new ones adopted.
    for (EngineSystem* s : world_.systems_) s->OnSceneLoaded();
    ++loadsDone_;
    lastError_.clear();
    return true;
}

}  // namespace tw
