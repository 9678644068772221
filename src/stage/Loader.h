// A clip that loads a module file in chunks across ticks, reporting progress and then completion,
// and shows the module's root clip as its content; or, when the file cannot be loaded, reports a
// failure that names the file and the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "stage/AppFile.h"
#include "stage/Clip.h"
#include "stage/LoadFailure.h"

namespace stage {

class Loader : public Clip {
public:
    Loader(Stage& stage, std::shared_ptr<Module> module);
    ~Loader() override;

    // Starts loading the module at `path` (relative to the application folder, ".json" added when
    // missing). A load still under way is abandoned; a module already shown is unloaded first.
    // A path that leaves the application folder, a file that is missing, is not a regular file or
    // is not a well-formed module never completes: on a later tick the loader sends a LoadFailed
    // event and writes the failure on standard error.
    void load(const std::string& path);
    // The loaded module's root clip; null until completion.
    Clip* content() const { return content_.get(); }
    std::uint64_t bytesLoaded() const { return loaded_; }
    std::uint64_t bytesTotal() const { return total_; }
    // Why the last load failed, once the failure is sent; empty otherwise.
    const std::optional<LoadFailure>& failure() const { return failure_; }
    // Ends the loaded module and everything it shows and plays: its clips, sounds, tweens,
    // delayed calls, per-frame and stage listeners, and the modules it loaded in turn.
    void unloadAndStop();

private:
    friend class Stage;
    // One tick of loading; false once the loader has nothing more to do.
    bool step();
    void finish();
    // Sends the failure found; the load ends.
    void fail();

    std::string file_;
    std::optional<AppFile> source_;
    std::string bytes_;
    std::uint64_t loaded_ = 0, total_ = 0;
    bool busy_ = false;
    std::optional<LoadFailure> pending_;  // found, sent on the next tick
    std::optional<LoadFailure> failure_;  // sent
    std::shared_ptr<Clip> content_;
    std::shared_ptr<Module> loadedModule_;
};

}  // namespace stage
