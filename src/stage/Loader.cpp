#include "stage/Loader.h"

#include "stage/Module.h"
#include "stage/ModuleParser.h"
#include "stage/Stage.h"

namespace stage {

Loader::Loader(Stage& stage, std::shared_ptr<Module> module) : Clip(stage, std::move(module)) {}

Loader::~Loader() = default;

void Loader::load(const std::string& path) {
    if (content_) unloadAndStop();
    busy_ = false;
    announced_ = false;
    bytes_.clear();
    loaded_ = total_ = 0;
    file_ = std::ifstream();
    path_ = path.ends_with(".json") ? path : path + ".json";
    if (!isSafeRelativePath(path_) || !stillLoaded(module())) return;
    std::error_code ec;
    const auto file = stage().appDir() / path_;
    const auto size = std::filesystem::file_size(file, ec);
    // A file too big to be a module is not read at all.
    if (ec || !std::filesystem::is_regular_file(file, ec) || size > kMaxModuleBytes) return;
    file_.open(file, std::ios::binary);
    if (!file_) return;
    total_ = size;
    busy_ = true;
    stage().watchLoader(std::static_pointer_cast<Loader>(shared_from_this()));
}

bool Loader::step() {
    if (!busy_) return false;
    if (!stillLoaded(module())) {
        busy_ = false;
        return false;
    }
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(stage().loadChunk(), total_ - loaded_));
    if (want > 0) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + want);
        file_.read(bytes_.data() + at, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(file_.gcount());
        bytes_.resize(at + got);
        loaded_ += got;
        // A file that shrank while it was read ends the load short: what was read is all there is.
        if (got < want) total_ = loaded_;
    }
    // Keep this loader alive through its listeners, which may drop it.
    auto keep = shared_from_this();
    Event progress{EventType::Progress};
    progress.target = progress.currentTarget = this;
    progress.bytesLoaded = loaded_;
    progress.bytesTotal = total_;
    notify(progress);
    if (busy_ && loaded_ >= total_) finish();
    return busy_;
}

void Loader::finish() {
    busy_ = false;
    file_.close();
    auto data = parseModule(bytes_);
    bytes_.clear();
    bytes_.shrink_to_fit();
    if (!data) return;
    const std::string modulePath = path_.substr(0, path_.size() - 5);
    auto loaded = std::make_shared<Module>(modulePath, std::move(*data), module());
    ClipPtr root = stage().instantiate(loaded, loaded->data().root);
    // The root's own code may already have unloaded this loader or started another load: then
    // the module is dropped, and what its code started ends with it.
    if (!root || busy_ || !stillLoaded(loaded)) {
        loaded->unload();
        stage().sweep();
        return;
    }
    loadedModule_ = loaded;
    content_ = root;
    addChild(root);
    Event done{EventType::Complete};
    done.target = done.currentTarget = this;
    notify(done);
}

void Loader::unloadAndStop() {
    busy_ = false;
    file_.close();
    bytes_.clear();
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
