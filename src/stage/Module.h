// A loaded module: its path, its parsed symbol library, and whether it is still loaded. A module
// loaded by a clip of another module is nested in it, and ends when that one is unloaded.
#pragma once

#include <memory>
#include <string>

#include "stage/ModuleData.h"

namespace stage {

class Module {
public:
    Module(std::string path, ModuleData data, std::shared_ptr<Module> parent)
        : path_(std::move(path)), data_(std::move(data)), parent_(std::move(parent)) {}

    // "contents/mainScenes/units/unit3/review": relative to the application folder, no extension.
    const std::string& path() const { return path_; }
    // The folder the module lies in, where its relative sound paths start: "contents/mainScenes/units/unit3".
    std::string folder() const {
        const auto slash = path_.rfind('/');
        return slash == std::string::npos ? std::string() : path_.substr(0, slash);
    }
    const ModuleData& data() const { return data_; }
    const std::shared_ptr<Module>& parent() const { return parent_; }

    bool loaded() const { return loaded_ && (!parent_ || parent_->loaded()); }
    void unload() { loaded_ = false; }

private:
    std::string path_;
    ModuleData data_;
    std::shared_ptr<Module> parent_;
    bool loaded_ = true;
};

// Whether the thing belonging to `module` still runs: things of no module belong to the stage.
inline bool stillLoaded(const std::shared_ptr<Module>& module) { return !module || module->loaded(); }
// Whether a module held weakly has been unloaded or has ended.
inline bool goneOrUnloaded(const std::weak_ptr<Module>& module) {
    const auto m = module.lock();
    return !m || !m->loaded();
}

}  // namespace stage
