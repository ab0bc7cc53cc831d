// Scenes by name and by build index. A load is carried out at the end of the frame that asked for it:
// the new scene is built completely outside the running one first, so a broken scene leaves the current
// one running untouched; then every root that is not kept by DontDestroyOnLoad is destroyed and the new
// roots are activated.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class GameObject;
class World;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}
    // Builds the scene's roots as templates (World::CreateTemplateObject); false with `error` set fails
    // the load.
    using Builder = std::function<bool(World&, std::vector<GameObject*>& roots, std::string& error)>;

    void Register(std::string name, Builder builder);
    // A scene file in the data format of the scene loader.
    void RegisterFile(std::string name, std::filesystem::path file);
    // Every assets/scenes/<name>.json.
    void RegisterFolder(const std::filesystem::path& folder);
    // Build indexes: position in the list.
    void SetBuildOrder(std::vector<std::string> names);
    int BuildIndexOf(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Requests a load at the end of this frame; false (and a logged error) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Carries out a load now (between frames only); false with the reason when it fails.
    bool LoadNow(std::string_view name, std::string* error = nullptr);

    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return BuildIndexOf(activeName_); }
    bool loadPending() const { return !pending_.empty(); }
    // Counts completed and failed loads, so a driver can wait for the one it asked for.
    std::uint64_t loadsDone() const { return loadsDone_; }
    const std::string& lastError() const { return lastError_; }

    // Called by the World at the end of a frame.
    void ProcessPending();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    const Entry* FindEntry(std::string_view name) const;

    World& world_;
    std::vector<Entry> entries_;
    std::vector<std::string> buildOrder_;
    std::string activeName_;
    std::string pending_;
    std::uint64_t loadsDone_ = 0;
    std::string lastError_;
};

}  // namespace tw
