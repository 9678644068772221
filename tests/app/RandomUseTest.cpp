// Random use of the whole course, headless and seeded: every module the menu leads to, through
// every host button and tab it finds, is opened in turn as a learner opens it, and on each page of
// it random presses, releases, drags, clicks and key strokes land on whatever lies under random
// points. After every step the invariants that always hold are checked; after each host's visit,
// nothing of what it showed may still live.
//
// COURSE_RANDOM_SEED picks the seed; COURSE_RANDOM_STEPS the steps on each page (CI keeps it
// modest); COURSE_RANDOM_SECONDS, when set, walks the course again and again, each time with the
// next seed, for that long (scripts/soak.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/Stage.h"
#include "support/CourseDriver.h"

namespace {

using stage::Clip;
using support::CourseDriver;
using support::kHost;
using support::kMenu;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Far above what the course ever holds, so that only a runaway trips them.
constexpr std::size_t kMaxClips = 5000, kMaxListeners = 5000, kMaxTweens = 200, kMaxCalls = 200, kMaxPlaying = 4;

void walk(Clip& c, const std::function<void(Clip&, int)>& visit, int depth = 0) {
    visit(c, depth);
    for (const auto& child : std::vector(c.children())) walk(*child, visit, depth + 1);
}

bool shownOnScreen(const Clip& c) {
    for (const Clip* p = &c; p; p = p->parent())
        if (!p->visible()) return false;
    return c.onStage();
}

// The innermost module loaded: the content of the deepest loader that shows one.
std::shared_ptr<stage::Module> innermostModule(Clip& stage) {
    std::shared_ptr<stage::Module> found;
    int foundDepth = -1;
    walk(stage, [&](Clip& c, int depth) {
        const auto* loader = dynamic_cast<const stage::Loader*>(&c);
        if (loader && loader->content() && depth > foundDepth) {
            found = loader->content()->module();
            foundDepth = depth;
        }
    });
    return found;
}

// The clip of the shown module that turns its pages: the one holding both page buttons.
Clip* navigatorIn(Clip& root) {
    Clip* found = nullptr;
    walk(root, [&](Clip& c, int) {
        if (!found && c.child("next_mc") && c.child("back_mc")) found = &c;
    });
    return found;
}

class RandomLearner {
public:
    explicit RandomLearner(std::uint32_t seed) : seed_(seed), rng_(seed) { restart(); }

    // Walks every module of the tree; false once a fatal failure stopped it.
    bool walkCourse(int stepsPerPage) {
        for (int button : hostButtons()) {
            const int tabs = tabCount(button);
            for (int tab = 0; tab < std::max(tabs, 1); ++tab) {
                if (!show(button, tabs ? tab : -1)) return false;
                Clip* root = d_->shown();
                Clip* nav = root ? navigatorIn(*root) : nullptr;
                const int pages = nav ? nav->totalFrames() : 1;
                for (int page = 1; page <= pages; ++page) {
                    if (!show(button, tabs ? tab : -1) || !turnTo(page)) return false;
                    for (int n = 0; n < stepsPerPage; ++n)
                        if (!step()) return false;
                    remember(button, tabs ? tab : -1);
                }
            }
            if (!leaveHost()) return false;
        }
        return true;
    }

    std::uint64_t steps() const { return steps_; }

private:
    // --- the course ---

    void restart() {
        owners_.clear();
        d_ = std::make_unique<CourseDriver>();
        d_->h.stage().seedRandom(seed_);
        if (!d_->openMenu()) fail("the menu did not show");
        d_->h.advance(1);
        menuBaseline_ = d_->census();
    }

    // The menu's buttons that lead to a host: every "btnUnit" + n but the one that leaves.
    std::vector<int> hostButtons() const {
        std::vector<int> out;
        for (int i = 0; d_->tryAt(kMenu + "/btnUnit" + std::to_string(i)); ++i)
            if (i != support::kExitButton) out.push_back(i);
        return out;
    }

    int tabCount(int button) {
        if (!show(button, -1)) return 0;
        int n = 0;
        while (d_->tryAt(kHost + "/btnTab" + std::to_string(n))) ++n;
        return n;
    }

    std::string where(int button, int tab) const {
        return "host button " + std::to_string(button) + (tab >= 0 ? ", tab " + std::to_string(tab) : "");
    }

    // Brings the course to the module of host button `button`, tab `tab` (-1: the host's first),
    // from wherever random use left it, the way a learner goes.
    bool show(int button, int tab) {
        letGo();
        if (d_->h.system().quits > 0) restart();  // a random click on Exit ended the course
        const std::string key = where(button, tab);
        auto shownNow = [&] {
            Clip* root = d_->shown();
            return root && expected_.contains(key) && root->module()->path() == expected_[key];
        };
        // A load that random use started ends first: a host shows, or the menu does.
        const std::string first = kMenu + "/btnUnit0";
        d_->tickUntil([&] { return d_->shown() || d_->tryAt(first); });
        if (shownNow()) return true;
        if (d_->tryAt(kHost + "/returnBtn")) d_->returnToMenu();
        if (!d_->tickUntil([&] { return d_->tryAt(first) != nullptr; })) return fail("the menu does not come back");
        d_->h.advance(1.2);
        if (!d_->openHost(button)) return fail("no module shows after " + key);
        if (tab >= 0 && !d_->clickTab(tab)) return fail("no module shows after " + key);
        if (!expected_.contains(key)) expected_[key] = d_->shown()->module()->path();
        return shownNow() || fail("the wrong module shows after " + key);
    }

    bool turnTo(int page) {
        Clip* root = d_->shown();
        Clip* nav = root ? navigatorIn(*root) : nullptr;
        // A popup may cover the page's buttons; a learner closes it first.
        walk(*root, [&](Clip& c, int) {
            if (Clip* close = c.child("exitTry");
                close && shownOnScreen(c) && close->hasListener(stage::EventType::Click))
                d_->h.click(*close);
        });
        d_->h.tick();
        for (int i = 0; nav && nav->currentFrame() != page && i < 2 * nav->totalFrames(); ++i) {
            d_->h.click(*nav->child(nav->currentFrame() < page ? "next_mc" : "back_mc"));
            d_->h.tick(2);
        }
        return !nav || nav->currentFrame() == page || fail("the navigator does not reach page " + std::to_string(page));
    }

    // A learner lets go of what they hold before they turn to another page or leave: a press or a
    // drag that random use left under way ends where the pointer is.
    void letGo() {
        stage::Stage& s = d_->h.stage();
        if (!s.buttonDown() && !s.dragged()) return;
        d_->h.releaseAt(s.pointer());
        d_->h.tick();
    }

    // Returns to the menu and checks that nothing the host showed outlives it.
    bool leaveHost() {
        letGo();
        if (d_->h.system().quits > 0) restart();
        if (d_->tryAt(kHost + "/returnBtn")) d_->returnToMenu();
        d_->h.advance(2);
        std::size_t alive = 0;
        std::string example;
        for (const auto& w : visited_)
            if (auto c = w.lock(); c && (!c->onStage() || !stage::stillLoaded(c->module()))) {
                if (example.empty()) example = support::describe(c.get());
                ++alive;
            }
        visited_.clear();
        if (alive) return fail(std::to_string(alive) + " clips outlive their module, " + example);
        const support::Census now = d_->census();
        if (now.playing || now.tweens > menuBaseline_.tweens || now.calls > menuBaseline_.calls ||
            now.clips > menuBaseline_.clips || now.listeners > menuBaseline_.listeners)
            return fail("the menu holds more than it did at the start: " + describe(now) + " against " +
                        describe(menuBaseline_));
        return true;
    }

    // Keeps a weak hold on every clip the module of the button and tab shows, if it still shows,
    // to find them after it ended.
    void remember(int button, int tab) {
        Clip* root = d_->shown();
        if (!root || root->module()->path() != expected_[where(button, tab)]) return;
        walk(d_->h.stage(), [&](Clip& c, int) {
            if (c.module() == root->module()) visited_.push_back(c.weak_from_this());
        });
    }

    // --- one random step ---

    stage::Point somewhere() {
        std::uniform_real_distribution<double> unit(0, 1);
        // Mostly on something that listens, so that the controls get used; sometimes anywhere.
        if (unit(rng_) < 0.7) {
            std::vector<Clip*> listening;
            walk(d_->h.stage(), [&](Clip& c, int) {
                if (c.listenerCount() && shownOnScreen(c) && c.bounds(d_->h.stage())) listening.push_back(&c);
            });
            if (!listening.empty()) {
                Clip* c = listening[std::uniform_int_distribution<std::size_t>(0, listening.size() - 1)(rng_)];
                const stage::Rect box = *c->bounds(d_->h.stage());
                return {box.x + unit(rng_) * box.width, box.y + unit(rng_) * box.height};
            }
        }
        return {unit(rng_) * stage::Stage::kWidth, unit(rng_) * stage::Stage::kHeight};
    }

    bool step() {
        ++steps_;
        auto& h = d_->h;
        const stage::Point p = somewhere();
        std::ostringstream what;
        what.precision(4);
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (kind < 35) {
            what << "click " << p.x << "," << p.y;
            h.moveTo(p);
            h.pressAt(p);
            h.releaseAt(p);
        } else if (kind < 45) {
            what << "press " << p.x << "," << p.y;
            h.moveTo(p);
            h.pressAt(p);
        } else if (kind < 55) {
            what << "release " << p.x << "," << p.y;
            h.moveTo(p);
            h.releaseAt(p);
        } else if (kind < 75) {
            const stage::Point to = somewhere();
            const int moves = std::uniform_int_distribution<int>(2, 8)(rng_);
            what << "drag " << p.x << "," << p.y << " to " << to.x << "," << to.y;
            h.moveTo(p);
            h.pressAt(p);
            for (int i = 1; i <= moves; ++i) {
                h.moveTo({p.x + (to.x - p.x) * i / moves, p.y + (to.y - p.y) * i / moves});
                h.tick();
            }
            h.releaseAt(to);
        } else if (kind < 85) {
            what << "move " << p.x << "," << p.y;
            h.moveTo(p);
        } else if (kind < 95) {
            if (std::uniform_int_distribution<int>(0, 4)(rng_) == 0) {
                what << "backspace";
                h.stage().backspace();
            } else {
                const std::string letter(1, static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng_)));
                what << "key " << letter;
                h.type(letter);
            }
        } else {
            const double seconds = std::uniform_real_distribution<double>(0.1, 2)(rng_);
            what << "wait " << seconds << " s";
            h.advance(seconds);
        }
        h.tick(std::uniform_int_distribution<int>(1, 3)(rng_));
        log_.push_back(what.str());
        if (log_.size() > 12) log_.pop_front();
        const std::string broken = brokenInvariant();
        return broken.empty() || fail(broken);
    }

    // --- what always holds ---

    std::string brokenInvariant() {
        auto& stage = d_->h.stage();
        std::string broken;
        std::size_t popups = 0;
        walk(stage, [&](Clip& c, int) {
            if (!broken.empty()) return;
            if (support::loaderChildren(c) > 1) broken = support::describe(&c) + " holds more than one loader";
            if (c.child("exitTry") && shownOnScreen(c)) ++popups;
        });
        if (!broken.empty()) return broken;
        if (Clip* menu = d_->tryAt(kMenu); menu && support::loaderChildren(*menu) != 1)
            return "the menu shows with " + std::to_string(support::loaderChildren(*menu)) + " loaders";
        if (popups > 1) return std::to_string(popups) + " popups are open at once";

        // A voice belongs to the innermost module loaded the first time it is seen; it may play only
        // while that module is loaded.
        const auto module = innermostModule(stage);
        const auto& voices = d_->h.audio().voices();
        while (owners_.size() < voices.size()) owners_.push_back({module, module ? module->path() : "none"});
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (voices[i].stopped || voices[i].finished) continue;
            const auto owner = owners_[i].first.lock();
            if (!owner || !owner->loaded())
                return voices[i].file + " still plays after its module " + owners_[i].second + " was unloaded";
        }

        const support::Census n = d_->census();
        if (n.clips > kMaxClips || n.listeners > kMaxListeners || n.tweens > kMaxTweens || n.calls > kMaxCalls ||
            n.playing > kMaxPlaying)
            return "the course holds too much: " + describe(n);
        return {};
    }

    static std::string describe(const support::Census& n) {
        return std::to_string(n.clips) + " clips, " + std::to_string(n.listeners) + " listeners, " +
               std::to_string(n.tweens) + " tweens, " + std::to_string(n.calls) + " delayed calls, " +
               std::to_string(n.playing) + " sounds playing";
    }

    bool fail(const std::string& why) {
        std::string recent;
        for (const auto& s : log_) recent += "\n  " + s;
        ADD_FAILURE() << why << "\nseed " << seed_ << ", step " << steps_ << "; the last steps:" << recent;
        return false;
    }

    std::uint32_t seed_;
    std::mt19937 rng_;
    std::unique_ptr<CourseDriver> d_;
    support::Census menuBaseline_;
    std::map<std::string, std::string> expected_;  // module path shown for each button and tab
    std::vector<std::pair<std::weak_ptr<stage::Module>, std::string>> owners_;  // by voice
    std::vector<std::weak_ptr<Clip>> visited_;
    std::deque<std::string> log_;
    std::uint64_t steps_ = 0;
};

TEST(RandomUse, EveryModuleOfTheTreeHoldsUpUnderRandomInput) {
    const auto seed = static_cast<std::uint32_t>(envNumber("COURSE_RANDOM_SEED", 20261227));
    const int stepsPerPage = static_cast<int>(envNumber("COURSE_RANDOM_STEPS", 12));
    const long seconds = envNumber("COURSE_RANDOM_SECONDS", 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::uint64_t steps = 0;
    int walks = 0;
    do {
        RandomLearner use(seed + static_cast<std::uint32_t>(walks));
        const bool done = use.walkCourse(stepsPerPage);
        steps += use.steps();
        ++walks;
        if (!done) break;
    } while (std::chrono::steady_clock::now() < until);
    RecordProperty("random_steps", std::to_string(steps));
    RecordProperty("walks", std::to_string(walks));
    std::cout << walks << " walk(s) of the course, " << steps << " random steps\n";
}

}  // namespace
