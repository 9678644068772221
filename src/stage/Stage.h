// The one stage a program runs: the root of the display tree, the clock, mouse and keyboard input
// with hit testing, focus and dragging, and the services clips use (symbols, sounds, tweens,
// loaders). The backend feeds it input and ticks and draws what it holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Audio.h"
#include "stage/ClassRegistry.h"
#include "stage/Clip.h"
#include "stage/Damage.h"
#include "stage/ModuleData.h"
#include "stage/System.h"
#include "stage/Tween.h"

namespace stage {

class Loader;
struct LoadFailure;
class Sound;
class SoundChannel;

enum class Cursor { Arrow, Hand };

class Stage : public Clip {
public:
    static constexpr int kFrameRate = 60;
    static constexpr double kWidth = 1024, kHeight = 768;

    // The stage is always held by a shared pointer, like every clip, so that listeners it owns
    // can tell it is alive.
    static std::shared_ptr<Stage> create(std::filesystem::path appDir, AudioDevice& audio, System& system);
    struct Key {
        explicit Key() = default;
    };
    Stage(Key, std::filesystem::path appDir, AudioDevice& audio, System& system);
    ~Stage() override;

    const std::filesystem::path& appDir() const { return appDir_; }
    AudioDevice& audio() { return *audio_; }
    System& system() { return *system_; }
    ClassRegistry& classes() { return classes_; }
    Tweens& tweens() { return tweens_; }

    // --- making clips ---
    ClipPtr makeClip(std::shared_ptr<Module> module = nullptr);
    // A loader belonging to `owner`'s module; modules it loads are nested in that one.
    std::shared_ptr<Loader> makeLoader(const Clip& owner);
    // A clip of the named symbol of `module`, with its first-frame children built and its script
    // bound and run; null when the module has no such symbol.
    ClipPtr instantiate(const std::shared_ptr<Module>& module, std::string_view symbol);
    // A library symbol of the module `caller` belongs to ("Good", "Wrong", "Selector").
    ClipPtr create(const Clip& caller, std::string_view symbol) { return instantiate(caller.module(), symbol); }
    // Bytes a loader reads per tick.
    void setLoadChunk(std::size_t bytes) { loadChunk_ = bytes ? bytes : 1; }
    std::size_t loadChunk() const { return loadChunk_; }
    // Reads the program's first module at once and puts its root on the stage; null if it cannot
    // be loaded, with the failure written on standard error and into `failure` when given.
    ClipPtr openMain(const std::string& modulePath, LoadFailure* failure = nullptr);

    // --- sound ---
    // Opens `path`, relative to `owner`'s module folder, anew.
    std::shared_ptr<Sound> loadSound(const Clip& owner, const std::string& path);
    // Ends every sound playing in the application.
    void stopAllSounds();

    // --- clock ---
    // One step of 1/60 s: loaders, sounds, tweens and delayed calls, playheads, per-frame events.
    void tick();
    void advance(double seconds);
    std::uint64_t ticks() const { return ticks_; }
    // How many ticks from now would do nothing at all, so that a loop may sleep through them: 0
    // while a clip plays its frames, a tween runs, a module loads, a per-frame handler is registered
    // or a sound has yet to report its end; up to the next delayed call when only calls wait; empty
    // when nothing is due.
    std::optional<std::uint64_t> idleTicks();
    // Lets `n` ticks that would do nothing pass at once.
    void skipTicks(std::uint64_t n);

    // --- input, in stage coordinates ---
    void pointerMove(Point p);
    void pointerDown(Point p);
    void pointerUp(Point p);
    // The pointer is gone (it left the window, or the window lost the focus): a press or a drag
    // under way ends as a release at the last point would, with no click, and no drag goes on.
    void pointerLost();
    // Whether the mouse button went down and has not come up yet.
    bool buttonDown() const { return buttonDown_; }
    void textInput(std::string_view utf8);
    void backspace();
    Point pointer() const { return pointer_; }
    // The clip that takes a mouse event at `p`: the stage itself where nothing else does.
    Clip* hitTarget(Point p);
    Cursor cursorAt(Point p);
    // Every clip whose own artwork covers `p`, bottom to top.
    std::vector<Clip*> clipsUnderPoint(Point p);

    // --- focus and dragging ---
    Clip* focus() const;
    // Gives an input field the keyboard focus (and a focus-in event); null takes it away.
    void setFocus(Clip* field);
    // The keyboard's way (Tab, Shift+Tab): the focus goes to the next (or previous) selectable
    // input field shown, in the order of the display tree, wrapping around; with no field
    // focused, to the first (or last). Nothing happens where there is no such field.
    void moveFocus(bool forward);
    Clip* dragged() const;

    // --- drawing ---
    // The stage areas that changed since the damage was last taken: what each changed clip covered
    // before its change and covers after it. A clip off the stage or inside a hidden one marks
    // nothing.
    const Damage& damage();
    // Hands the damage to the one who draws it and starts afresh.
    Damage takeDamage();
    // Marks the whole stage changed.
    void invalidate();
    // Raised by every change that can alter what is drawn or what the pointer hits, so that the
    // cursor is looked up again only then.
    std::uint64_t revision() const { return revision_; }

    double random() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    void seedRandom(std::uint32_t seed) { rng_.seed(seed); }

private:
    friend class Clip;
    friend class Loader;
    friend class Sound;
    friend class SoundChannel;

    ClipPtr instantiatePlacement(const std::shared_ptr<Module>& module, const Placement& placement);
    ClipPtr build(const std::shared_ptr<Module>& module, const SymbolDef& symbol, const Placement* placement);
    void watchEnterFrame(Clip& clip);
    void watchLoader(const std::shared_ptr<Loader>& loader);
    void watchSound(const std::shared_ptr<Sound>& sound);
    void addChannel(const std::shared_ptr<SoundChannel>& channel);
    // Ends everything that belongs to modules no longer loaded.
    void sweep();
    void startDrag(Clip& clip, std::optional<Rect> bounds);
    void stopDrag(Clip& clip);
    void pollSounds();
    void dispatch(Clip& target, Event event);
    void updateRollOver(Point p);
    void release(Point p, bool mayClick);
    // Damage: a clip about to change marks what it covers now and is read again at the end of the
    // frame; one that dies before then is forgotten.
    void clipChanging(Clip& clip);
    void forgetChanged(const Clip& clip);
    void noteHitChange() { ++revision_; }
    void settleDamage();
    // How `clip` maps onto the stage, or empty when it should not be marked at all: off the stage,
    // inside a hidden clip, or inside one already marked, whose marks cover it.
    std::optional<Transform> markableToStage(const Clip& clip) const;
    // Adds the stage areas that `clip` and its subtree draw in to the damage.
    void markDrawn(const Clip& clip, const Transform& toStage);

    std::filesystem::path appDir_;
    AudioDevice* audio_;
    System* system_;
    ClassRegistry classes_;
    Tweens tweens_;
    std::uint64_t ticks_ = 0;
    std::uint64_t revision_ = 0;
    Damage damage_;
    std::vector<Clip*> changed_;
    std::mt19937 rng_{20261227};
    std::size_t loadChunk_ = 256 * 1024;

    Point pointer_;
    bool buttonDown_ = false;
    std::weak_ptr<Clip> pressTarget_;
    std::vector<std::weak_ptr<Clip>> overChain_;
    std::weak_ptr<Clip> focus_;
    struct Drag {
        std::weak_ptr<Clip> clip;
        Point offset;  // clip position minus pointer, in the parent's coordinates
        std::optional<Rect> bounds;
    } drag_;

    std::vector<std::weak_ptr<Clip>> enterFrame_;
    std::vector<std::weak_ptr<Loader>> loaders_;
    // Held until decoded, so that a completion listener hears of it.
    std::vector<std::shared_ptr<Sound>> sounds_;
    std::vector<std::shared_ptr<SoundChannel>> channels_;
};

}  // namespace stage
