/*
 * Builds clips from module data, runs the clock that drives them, and tracks which parts of the
 * picture must be redrawn. The stage is itself the root clip, so walks over the tree start or end
 * at it. Each tick steps loaders, sounds, delayed calls, playing clips and frame listeners in that
 * order, then removes what belongs to unloaded modules and settles the damage. Callbacks may
 * change the stage's lists at almost any point, so loops that call out run over copies, and weak
 * pointers are locked again before use.
 */
#include "stage/Stage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/ModuleParser.h"
#include "stage/ModuleSource.h"
#include "stage/Report.h"
#include "stage/Script.h"
#include "stage/Sound.h"

namespace stage {

std::shared_ptr<Stage> Stage::create(std::filesystem::path appDir, AudioDevice& audio, System& system) {
    return std::make_shared<Stage>(Key{}, std::move(appDir), audio, system);
}

// The Clip base receives a reference to a Stage whose own members are not constructed yet, so its
// constructor may keep the reference but not use them. The stage belongs to no module.
Stage::Stage(Key, std::filesystem::path appDir, AudioDevice& audio, System& system)
    : Clip(*this, nullptr), appDir_(std::move(appDir)), audio_(&audio), system_(&system) {
    setName("stage");
}

Stage::~Stage() {
    // Silence what still plays; the device may outlive the stage.
    for (auto& c : channels_) c->stop();
    // Clips that outlive the stage must not reach back into it when they go.
    for (Clip* c : changed_) c->damagePending_ = false;
    changed_.clear();
}

// --- making clips ---

ClipPtr Stage::makeClip(std::shared_ptr<Module> module) { return std::make_shared<Clip>(*this, std::move(module)); }

std::shared_ptr<Loader> Stage::makeLoader(const Clip& owner) { return std::make_shared<Loader>(*this, owner.module()); }

// Gives null for a null module or an unknown symbol; the clip is not added to any parent.
ClipPtr Stage::instantiate(const std::shared_ptr<Module>& module, std::string_view symbol) {
    if (!module) return nullptr;
    const SymbolDef* def = module->data().symbol(symbol);
    return def ? build(module, *def, nullptr) : nullptr;
}

namespace {
void place(Clip& c, const Placement& p) {
    c.setName(p.name);
    c.setPosition(p.x, p.y);
    c.setScaleX(p.scaleX);
    c.setScaleY(p.scaleY);
    c.setAlpha(p.alpha);
    c.setVisible(p.visible);
}
}  // namespace

// Makes a clip of a symbol in a fixed order: placement, symbol and frame, script, the children of
// frame 1, and last the script's first onFrame, which can therefore rely on all the others.
ClipPtr Stage::build(const std::shared_ptr<Module>& module, const SymbolDef& symbol, const Placement* placement) {
    ClipPtr c = makeClip(module);
    // The instance's name and placement are set before its own code runs, as its code may read them.
    if (placement) place(*c, *placement);
    // Points into the module's own data, so that data must stay in place for as long as the clip
    // uses it.
    c->symbol_ = &symbol;
    c->frame_ = 1;
    c->playing_ = symbol.frames > 1;
    if (!symbol.className.empty())
        if (const ScriptFactory* factory = classes_.find(module->path(), symbol.className)) {
            c->script_ = (*factory)();
            // A factory may give no script. The clip is set before onFrame runs, because
            // Script::clip and Script::stage dereference it.
            if (c->script_) c->script_->clip_ = c.get();
        }
    for (std::size_t i = 0; i < symbol.children.size(); ++i)
        if (symbol.children[i].spans(1)) c->placeChild(i, true);
    if (c->script_) c->script_->onFrame(1);
    return c;
}

// A placement of a symbol goes through build and may give null. Other content becomes a plain clip
// of the owning module, without symbol or script.
ClipPtr Stage::instantiatePlacement(const std::shared_ptr<Module>& module, const Placement& p) {
    if (const auto* symbolName = std::get_if<std::string>(&p.content)) {
        const SymbolDef* def = module ? module->data().symbol(*symbolName) : nullptr;
        return def ? build(module, *def, &p) : nullptr;
    }
    ClipPtr c = makeClip(module);
    place(*c, p);
    // Shapes, images and pictures let the mouse through; of the content handled here, only an
    // input text turns it on again below.
    c->setInteractive(false);
    if (const auto* shape = std::get_if<std::vector<Primitive>>(&p.content)) {
        for (const Primitive& prim : *shape) c->graphics_.add(prim);
    } else if (const auto* spec = std::get_if<TextSpec>(&p.content)) {
        TextField& t = c->makeText();
        t.setText(spec->text);
        t.setFormat(spec->format);
        t.setSize(spec->width, spec->height);
        t.setInput(spec->input);
        t.setMaxChars(spec->maxChars);
        t.setSelectable(spec->selectable);
        t.setMultiline(spec->multiline);
        // Input fields take the mouse, to be focused by a click.
        c->setInteractive(spec->input);
    } else if (const auto* image = std::get_if<ImageSpec>(&p.content)) {
        c->graphics_.drawImage(image->path, 0, 0, image->width, image->height);
    } else if (const auto* picture = std::get_if<PictureSpec>(&p.content)) {
        c->graphics_.drawPicture(picture->emoji, picture->word, 0, 0, picture->width, picture->height);
    }
    return c;
}

// Opens, reads, checks and builds the first module in one go, without a Loader, and puts its root
// on the stage. When the data cannot be had, the reason is reported and, if asked for, handed to
// the caller.
ClipPtr Stage::openMain(const std::string& modulePath, LoadFailure* failure) {
    const std::string file = moduleFileOf(modulePath);
    LoadFailure why;
    std::optional<ModuleData> data;
    if (auto source = openModuleFile(appDir_, file, why)) {
        std::string bytes(static_cast<std::size_t>(source->size), '\0');
        const auto got = source->readAt(bytes.data(), bytes.size(), 0);
        if (got) {
            // The read may give fewer bytes than the size promised; without the trim the zeros
            // left at the end would reach the parser.
            bytes.resize(*got);
            data = checkModule(bytes, file, classes_, why);
        } else {
            why = LoadFailure{modulePathOf(file), file, LoadFailure::Kind::Refused, "cannot be read"};
        }
    }
    if (!data) {
        reportProblem(why.describe());
        if (failure) *failure = std::move(why);
        return nullptr;
    }
    // The path is normalised, so "intro" and "intro.json" give a module of the same path, the one
    // the class registry is asked about.
    auto module = std::make_shared<Module>(modulePathOf(file), std::move(*data), nullptr);
    ClipPtr root = instantiate(module, module->data().root);
    if (root) addChild(root);
    return root;
}

// --- sound ---

std::shared_ptr<Sound> Stage::loadSound(const Clip& owner, const std::string& path) {
    const std::shared_ptr<Module>& module = owner.module();
    const std::string folder = module ? module->folder() : std::string();
    // In a module folder "a/b", "c.mp3" becomes "a/b/c.mp3"; an empty folder adds no leading
    // slash.
    const std::string file = folder.empty() ? path : folder + "/" + path;
    AppFileResult opened = openAppFile(appDir_, file);
    // A missing recording, or one named by an unsafe path, plays silence unremarked; one the course
    // refuses to open is named.
    if (!opened.file && opened.problem != FileProblem::Missing && opened.plainPath)
        reportProblem(shownName(file, kShownPathChars) + " " + opened.reason);
    // A file that did not open gets a silent source, so that callers always receive a Sound, never
    // null.
    std::shared_ptr<AudioSource> source =
        opened.file ? audio_->open(std::move(*opened.file)) : SilentAudioDevice().open(AppFile{});
    auto sound = std::make_shared<Sound>(*this, module, path, std::move(source));
    sounds_.push_back(sound);
    return sound;
}

void Stage::stopAllSounds() {
    // A copy, so that the loop holds even if stopping a channel changes the list.
    const auto now = channels_;
    for (const auto& c : now) c->stop();
}

void Stage::addChannel(const std::shared_ptr<SoundChannel>& channel) { channels_.push_back(channel); }

// Each half first takes the finished entries out of its list and only then notifies. A listener
// may load or play another sound, which appends to these same lists and would break an erase still
// under way.
void Stage::pollSounds() {
    // Sounds stay alive while they load, so that a completion listener hears of it.
    std::vector<std::shared_ptr<Sound>> done;
    std::erase_if(sounds_, [&](const std::shared_ptr<Sound>& s) {
        // Failed sounds and those of unloaded modules go without a Complete event.
        if (s->failed() || !stillLoaded(s->module())) return true;
        if (s->source_->complete()) {
            done.push_back(s);
            return true;
        }
        return false;
    });
    for (auto& s : done) {
        s->completeSent_ = true;
        Event e{EventType::Complete};
        s->notify(e);
    }
    std::vector<std::shared_ptr<SoundChannel>> ended;
    std::erase_if(channels_, [&](const std::shared_ptr<SoundChannel>& c) {
        // A channel that was stopped is dropped silently; SoundComplete is sent only when the
        // device reports the voice finished.
        if (!c->playing_) return true;
        if (c->voice_ && audio_->finished(*c->voice_)) {
            // Kept in the channel, whose position must hold still once it has ended.
            c->stoppedAt_ = audio_->positionMs(*c->voice_);
            c->playing_ = false;
            ended.push_back(c);
            return true;
        }
        return false;
    });
    for (auto& c : ended) {
        Event e{EventType::SoundComplete};
        c->notify(e);
    }
}

// --- clock ---

void Stage::advance(double seconds) {
    // Rounds to the nearest whole tick and carries nothing over: at 24 frames a second, 0.1 s is
    // 2.4 and runs 2 ticks.
    const auto n = static_cast<long>(seconds * kFrameRate + 0.5);
    for (long i = 0; i < n; ++i) tick();
}

namespace {
// Collects weak pointers, as a clip may be destroyed by other code of the tick before its turn
// comes.
void collectPlaying(Clip& c, std::vector<std::weak_ptr<Clip>>& out) {
    if (c.playing() && c.totalFrames() > 1) out.push_back(c.weak_from_this());
    for (const auto& child : c.children()) collectPlaying(*child, out);
}
}  // namespace

namespace {
bool anyPlaying(const Clip& c) {
    if (c.playing() && c.totalFrames() > 1 && stillLoaded(c.module())) return true;
    return std::any_of(c.children().begin(), c.children().end(), [](const auto& k) { return anyPlaying(*k); });
}
}  // namespace

// How many ticks may be skipped because nothing would happen in them: 0 when the next tick has
// work, nothing at all when no call is even waiting.
std::optional<std::uint64_t> Stage::idleTicks() {
    const bool loading = std::any_of(loaders_.begin(), loaders_.end(), [](const std::weak_ptr<Loader>& w) {
        const auto l = w.lock();
        return l && l->busy_;
    });
    const bool perFrame = std::any_of(enterFrame_.begin(), enterFrame_.end(), [](const std::weak_ptr<Clip>& w) {
        const auto c = w.lock();
        return c && c->hasListener(EventType::EnterFrame);
    });
    if (loading || perFrame || !sounds_.empty() || !channels_.empty() || tweens_.count() > 0 || anyPlaying(*this))
        return 0;
    const auto call = tweens_.nextCallIn();
    if (!call) return std::nullopt;
    // The call runs on the first tick that reaches its time; the ticks before that one do nothing.
    // Rounding leans early, so a call is never slept past.
    const double reached = std::ceil(*call * kFrameRate - 1e-6);
    // At 24 frames a second, a call due in 0.5 s is reached on tick 12, so 11 may be skipped. One
    // that is already due gives 0.
    return reached > 1 ? static_cast<std::uint64_t>(reached) - 1 : 0;
}

// Moves only the tick count and the tweens' clock, so n must not exceed what idleTicks has just
// allowed; clips, loaders and sounds would miss their turns otherwise.
void Stage::skipTicks(std::uint64_t n) {
    if (n == 0) return;
    ticks_ += n;
    tweens_.advance(static_cast<double>(n) / kFrameRate);
}

void Stage::tick() {
    ++ticks_;
    // Only clips that were already playing move on: one made during this tick (a loaded module's
    // root, a clip made by a delayed call) shows its first frame before it advances.
    std::vector<std::weak_ptr<Clip>> playing;
    for (const auto& child : children()) collectPlaying(*child, playing);

    // A step can run code that starts another loader, and watchLoader would then append to the
    // list being walked. The new one waits for the next tick.
    const auto loaders = loaders_;
    for (const auto& w : loaders)
        if (auto l = w.lock()) l->step();
    std::erase_if(loaders_, [](const std::weak_ptr<Loader>& w) {
        auto l = w.lock();
        return !l || !l->busy_;
    });

    pollSounds();
    tweens_.advance(1.0 / kFrameRate);

    // Checked again here, since the loaders, listeners and calls above may have destroyed the
    // clip, taken it off the stage or unloaded its module.
    for (const auto& w : playing)
        if (auto c = w.lock(); c && c->onStage() && stillLoaded(c->module())) c->advanceFrame();

    std::erase_if(enterFrame_, [](const std::weak_ptr<Clip>& w) {
        auto c = w.lock();
        return !c || !c->hasListener(EventType::EnterFrame);
    });
    // A clip first watched while these handlers run is not in the copy and hears its first event
    // on the next tick.
    const auto frameListeners = enterFrame_;
    for (const auto& w : frameListeners)
        if (auto c = w.lock()) {
            Event e{EventType::EnterFrame};
            e.target = e.currentTarget = c.get();
            c->notify(e);
        }
    // Sweeping comes before settling, so that changes reported by its removals are settled in this
    // same tick.
    sweep();
    settleDamage();
}

// --- damage ---

namespace {
bool shows(const Clip& c) { return c.visible() && c.alpha() > 0 && !c.transform().singular(); }

// The box that `c` and those of its children that show draw in, in its own coordinates.
std::optional<Rect> drawnBounds(const Clip& c) {
    // Stays empty when nothing is drawn. Whether `c` itself shows is left to the caller; markDrawn
    // asks before calling.
    std::optional<Rect> all = c.graphics().bounds();
    if (const TextField* t = c.text()) {
        // Both the field's box and the extent of its text count, as the two need not coincide.
        unite(all, Rect{0, 0, t->width(), t->height()});
        if (t->drawnExtent()) unite(all, *t->drawnExtent());
    }
    for (const auto& child : c.children())
        if (shows(*child))
            if (const auto b = drawnBounds(*child)) unite(all, child->transform().apply(*b));
    return all;
}

// A clip that draws nothing but this many straight segments or fewer (a connector, say) is marked
// along them rather than as its box.
constexpr std::size_t kMostMarkedSegments = 4;

// Two strokes of three points each make 4 segments and qualify; one stroke of six points makes 5
// and is marked as a box. A lone point counts as one segment.
bool onlyFewLines(const Clip& c) {
    if (c.text()) return false;
    for (const auto& child : c.children())
        if (shows(*child)) return false;
    std::size_t segments = 0;
    for (const Primitive& p : c.graphics().primitives()) {
        // The test for a stroke also lets markDrawn dereference it unchecked.
        if (p.kind != Primitive::Kind::Path || p.fill || !p.stroke || p.points.empty()) return false;
        segments += std::max<std::size_t>(1, p.points.size() - 1);
    }
    return segments > 0 && segments <= kMostMarkedSegments;
}
}  // namespace

// Combines the clip's transform with those of its parents, up to and including the stage. Gives
// nothing for a clip off the stage, under a hidden parent, or under one already awaiting
// settlement, whose area covers it. Whether the clip itself shows is not asked here.
std::optional<Transform> Stage::markableToStage(const Clip& clip) const {
    Transform toStage = clip.transform();
    for (const Clip* at = &clip; at != this;) {
        at = at->parent_;
        if (!at || at->damagePending_ || !shows(*at)) return std::nullopt;
        toStage = at->transform().after(toStage);
    }
    return toStage;
}

void Stage::markDrawn(const Clip& clip, const Transform& toStage) {
    if (!shows(clip)) return;
    if (onlyFewLines(clip)) {
        // The larger scale is used for the whole line: a stroke 4 wide, scaled by 2 across and 1
        // down, is marked 4 to each side.
        const double widthScale = std::max(std::abs(toStage.sx), std::abs(toStage.sy));
        for (const Primitive& p : clip.graphics().primitives()) {
            const double half = p.stroke->width / 2 * widthScale;
            // A lone point is a dot, drawn with its round caps.
            if (p.points.size() == 1) damage_.addSegment(toStage.apply(p.points[0]), toStage.apply(p.points[0]), half);
            for (std::size_t i = 1; i < p.points.size(); ++i)
                damage_.addSegment(toStage.apply(p.points[i - 1]), toStage.apply(p.points[i]), half);
        }
        return;
    }
    if (const auto local = drawnBounds(clip)) damage_.add(toStage.apply(*local));
}

// To be called before a change takes effect: it marks the area the clip covers now, and
// settleDamage later marks the area it covers then. The revision rises even when nothing can be
// marked.
void Stage::clipChanging(Clip& clip) {
    ++revision_;
    if (clip.damagePending_) return;
    const auto toStage = markableToStage(clip);
    if (!toStage) return;
    markDrawn(clip, *toStage);
    // Also done for a hidden clip, which marks nothing now but must be marked on settling if the
    // change makes it show.
    clip.damagePending_ = true;
    changed_.push_back(&clip);
}

// changed_ holds raw pointers, so a clip has to be forgotten here before it is destroyed.
void Stage::forgetChanged(const Clip& clip) {
    std::erase_if(changed_, [&](const Clip* c) { return c == &clip; });
}

void Stage::settleDamage() {
    if (changed_.empty()) return;
    // Every area first, the marks after: a clip inside another changed one is covered by that one.
    for (const Clip* c : changed_)
        if (const auto toStage = markableToStage(*c)) markDrawn(*c, *toStage);
    for (Clip* c : changed_) c->damagePending_ = false;
    changed_.clear();
}

const Damage& Stage::damage() {
    settleDamage();
    return damage_;
}

Damage Stage::takeDamage() {
    settleDamage();
    Damage taken = std::move(damage_);
    // A moved-from value is unspecified, so it is emptied explicitly before it gathers new damage.
    damage_.clear();
    return taken;
}

// Marks the full stage directly; clips waiting in changed_ stay there to be settled as usual.
void Stage::invalidate() {
    ++revision_;
    damage_.add({0, 0, kWidth, kHeight});
}

void Stage::watchEnterFrame(Clip& clip) {
    // Expired entries lock to null and so never match the clip.
    const bool known =
        std::any_of(enterFrame_.begin(), enterFrame_.end(), [&](auto& w) { return w.lock().get() == &clip; });
    if (!known) enterFrame_.push_back(clip.weak_from_this());
}

void Stage::watchLoader(const std::shared_ptr<Loader>& loader) {
    const bool known = std::any_of(loaders_.begin(), loaders_.end(), [&](auto& w) { return w.lock() == loader; });
    if (!known) loaders_.push_back(loader);
}

namespace {
// Takes every clip of a module no longer loaded off the tree, stopped, wherever its code put it.
void removeUnloaded(Clip& c) {
    const auto& kids = c.children();
    // The index moves on only past a clip that stays, since removal brings the next one into its
    // place. Clips that stay are searched too, as they may hold clips of another module.
    for (std::size_t i = 0; i < kids.size();) {
        Clip& k = *kids[i];
        if (stillLoaded(k.module())) {
            removeUnloaded(k);
            ++i;
        } else {
            k.stopAll();
            c.removeChild(k);
        }
    }
}
}  // namespace

// Clears away what unloaded modules left behind: channels, sounds, dead tweens and listeners, and
// finally their clips.
void Stage::sweep() {
    // Walks a temporary copy, as stopping may alter the list.
    for (const auto& c : std::vector(channels_))
        if (!stillLoaded(c->module())) c->stop();
    std::erase_if(sounds_, [](const std::shared_ptr<Sound>& s) { return !stillLoaded(s->module()); });
    tweens_.dropDead();
    dropDeadListeners();
    for (const auto& w : enterFrame_)
        if (auto c = w.lock()) c->dropDeadListeners();
    removeUnloaded(*this);
}

}  // namespace stage
