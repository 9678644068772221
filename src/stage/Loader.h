// A clip that loads a module file in chunks across ticks, reporting progress and then completion,
// and shows the module's root clip as its content.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "stage/Clip.h"

namespace stage {

class Loader : public Clip {
public:
    Loader(Stage& stage, std::shared_ptr<Module> module);
    ~Loader() override;

    // Starts loading the module at `path` (relative to the application folder, ".json" added when
    // missing). A load still under way is abandoned; a module already shown is unloaded first.
    // A path that leaves the application folder, a missing file or a file that is not a
    // well-formed module never completes and reports nothing further.
    void load(const std::string& path);
    // The loaded module's root clip; null until completion.
    Clip* content() const { return content_.get(); }
    std::uint64_t bytesLoaded() const { return loaded_; }
    std::uint64_t bytesTotal() const { return total_; }
    // Ends the loaded module and everything it shows and plays: its clips, sounds, tweens,
    // delayed calls, per-frame and stage listeners, and the modules it loaded in turn.
    void unloadAndStop();

private:
    friend class Stage;
    // One tick of loading; false once the loader has nothing more to do.
    bool step();
    void finish();

    std::string path_;
    std::ifstream file_;
    std::string bytes_;
    std::uint64_t loaded_ = 0, total_ = 0;
    bool busy_ = false;
    bool announced_ = false;
    std::shared_ptr<Clip> content_;
    std::shared_ptr<Module> loadedModule_;
};

}  // namespace stage
