// Maps a module path and a class name to the factory of a script: one class name means different
// pages in different modules.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace stage {

class Script;
using ScriptFactory = std::function<std::unique_ptr<Script>()>;

class ClassRegistry {
public:
    // A later registration of the same key replaces the earlier one.
    void add(const std::string& modulePath, const std::string& className, ScriptFactory factory) {
        factories_[{modulePath, className}] = std::move(factory);
    }
    template <class T>
    void add(const std::string& modulePath, const std::string& className) {
        add(modulePath, className, [] { return std::make_unique<T>(); });
    }
    const ScriptFactory* find(const std::string& modulePath, const std::string& className) const {
        auto it = factories_.find({modulePath, className});
        return it == factories_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::pair<std::string, std::string>, ScriptFactory> factories_;
};

}  // namespace stage
