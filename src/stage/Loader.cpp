/*
 * Reads a module file piece by piece, one piece for each step, then builds the module's root clip
 * and adds it as a child. load opens the file and registers the loader with the stage; step reads
 * and reports progress until the byte counts meet, and then finish has the bytes checked and sends
 * completion. Failures from opening, reading and checking all pass through pending_ into fail,
 * which reports them. Listeners and the root's own code can call back into this loader, so busy_
 * is tested again after they run.
 */
#include "stage/Loader.h"

#include <algorithm>

#include "stage/Module.h"
#include "stage/ModuleSource.h"
#include "stage/Report.h"
#include "stage/Stage.h"

namespace stage {

Loader::Loader(Stage& stage, std::shared_ptr<Module> module) : Clip(stage, std::move(module)) {}

Loader::~Loader() = default;

void Loader::load(const std::string& path) {
    if (content_) unloadAndStop();
    busy_ = false;
    pending_.reset();
    failure_.reset();
    bytes_.clear();
    loaded_ = total_ = 0;
    source_.reset();
    file_ = moduleFileOf(path);
    if (!stillLoaded(module())) return;
    LoadFailure failure;
    source_ = openModuleFile(stage().appDir(), file_, failure);
    // A failure to open is kept for the first step, so listeners added right after this call still
    // hear of it.
    if (source_)
        total_ = source_->size;
    else
        pending_ = std::move(failure);
    busy_ = true;
    stage().watchLoader(std::static_pointer_cast<Loader>(shared_from_this()));
}

bool Loader::step() {
    if (!busy_) return false;
    if (!stillLoaded(module())) {
        busy_ = false;
        source_.reset();
        return false;
    }
    // Keep this loader alive through its listeners, which may drop it.
    auto keep = shared_from_this();
    if (pending_) {
        fail();
        return false;
    }
    // With a chunk of 1000 and a file of 2500 bytes the steps read 1000, 1000 and 500. An empty
    // file reads nothing, yet still sends one progress event before finish.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(stage().loadChunk(), total_ - loaded_));
    if (want > 0) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + want);
        const auto got = source_->readAt(bytes_.data() + at, want, loaded_);
        if (!got) {
            pending_ = LoadFailure{modulePathOf(file_), file_, LoadFailure::Kind::Refused, "cannot be read"};
            fail();
            return false;
        }
        bytes_.resize(at + *got);
        loaded_ += *got;
        // A file that shrank while it was read ends the load short: what was read is all there is.
        if (*got < want) total_ = loaded_;
    }
    Event progress{EventType::Progress};
    progress.target = progress.currentTarget = this;
    progress.bytesLoaded = loaded_;
    progress.bytesTotal = total_;
    notify(progress);
    if (busy_ && loaded_ >= total_) finish();
    return busy_;
}

void Loader::fail() {
    busy_ = false;
    source_.reset();
    bytes_.clear();
    bytes_.shrink_to_fit();
    failure_ = std::move(pending_);
    pending_.reset();
    reportProblem(failure_->describe());
    Event failed{EventType::LoadFailed};
    failed.target = failed.currentTarget = this;
    // The event points into failure_, so the failure is stored there before the listeners run.
    failed.failure = &*failure_;
    notify(failed);
}

void Loader::finish() {
    busy_ = false;
    source_.reset();
    LoadFailure failure;
    auto data = checkModule(bytes_, file_, stage().classes(), failure);
    bytes_.clear();
    bytes_.shrink_to_fit();
    if (!data) {
        pending_ = std::move(failure);
        fail();
        return;
    }
    auto loaded = std::make_shared<Module>(modulePathOf(file_), std::move(*data), module());
    ClipPtr root = stage().instantiate(loaded, loaded->data().root);
    // The root's own code may already have unloaded this loader or started another load: then
    // the module is dropped, and what its code started ends with it.
    if (!root || busy_ || !stillLoaded(loaded)) {
        loaded->unload();
        stage().sweep();
        return;
    }
    // Set before the event, so a listener for completion already finds the clip through content().
    loadedModule_ = loaded;
    content_ = root;
    addChild(root);
    Event done{EventType::Complete};
    done.target = done.currentTarget = this;
    notify(done);
}

void Loader::unloadAndStop() {
    busy_ = false;
    pending_.reset();
    source_.reset();
    bytes_.clear();
    // Marked unloaded first: from here on stillLoaded is false for what belongs to the module, so
    // its listeners stay silent while the clips are stopped and removed.
    if (loadedModule_) loadedModule_->unload();
    if (content_) {
        content_->stopAll();
        removeChild(*content_);
    }
    content_.reset();
    loadedModule_.reset();
    stage().sweep();
}

}  // namespace stage
