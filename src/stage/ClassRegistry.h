// Maps a module path and a class name to the factory of a script: one class name means different
// pages in different modules.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace stage {

class Script;
using ScriptFactory = std::function<std::unique_ptr<Script>()>;

class ClassRegistry {
public:
    // A key is registered once: a second registration of it is a fault in the course's page
    // tables, so it is refused with an exception rather than silently replacing the first.
    void add(const std::string& modulePath, const std::string& className, ScriptFactory factory) {
        if (!factories_.try_emplace({modulePath, className}, std::move(factory)).second)
            throw std::logic_error("class " + className + " of module " + modulePath + " is registered twice");
    }
    template <class T>
    void add(const std::string& modulePath, const std::string& className) {
        add(modulePath, className, [] { return std::make_unique<T>(); });
    }
    const ScriptFactory* find(const std::string& modulePath, const std::string& className) const {
        auto it = factories_.find({modulePath, className});
        return it == factories_.end() ? nullptr : &it->second;
    }

    // Whether a module file must name only classes registered for it, once any are: then a renamed
    // class makes the file damaged, instead of leaving its screen or page without its code.
    void requireKnownClasses(bool on) { strict_ = on; }
    bool knownClassesRequired() const { return strict_; }

    std::size_t size() const { return factories_.size(); }
    // How many classes are registered under `modulePath`.
    std::size_t countIn(const std::string& modulePath) const {
        std::size_t n = 0;
        for (const auto& [key, factory] : factories_) n += key.first == modulePath ? 1 : 0;
        return n;
    }

private:
    std::map<std::pair<std::string, std::string>, ScriptFactory> factories_;
    bool strict_ = false;
};

}  // namespace stage
