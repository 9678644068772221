// Events and the dispatcher that clips, sounds and channels share. Listeners are keyed by event
// type, owner and handler name, so wiring the same handler twice leaves one listener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Geometry.h"

namespace stage {

class Clip;
class Module;
struct LoadFailure;

enum class EventType {
    Click,
    Press,
    Release,
    Move,
    RollOver,
    RollOut,
    FocusIn,
    AddedToStage,
    EnterFrame,
    Progress,
    Complete,       // a loader's module, or a sound's file, has fully loaded
    LoadFailed,     // a loader's module cannot be loaded; the event carries why
    SoundComplete,  // a channel has played to its end
};

struct Event {
    explicit Event(EventType t) : type(t) {}

    EventType type;
    // The clip the event happened to and the clip whose listener runs; empty for sound events.
    Clip* target = nullptr;
    Clip* currentTarget = nullptr;
    Point stagePoint;                               // pointer events
    std::uint64_t bytesLoaded = 0, bytesTotal = 0;  // progress events
    const LoadFailure* failure = nullptr;           // load failure events

    void stopPropagation() { stopped = true; }
    bool stopped = false;
};

using Handler = std::function<void(Event&)>;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // Registers `handler` under (type, owner, name). If that key is registered already, nothing
    // changes. The listener lives as long as its owner clip; it is dropped when the owner's
    // module is unloaded.
    void addListener(EventType type, Clip& owner, std::string_view name, Handler handler);
    void removeListener(EventType type, const Clip& owner, std::string_view name);
    // Whether a handler of that name is registered for the type, whoever owns it.
    bool hasListener(EventType type, std::string_view name) const;
    bool hasListener(EventType type) const;
    // Listeners registered and still live, of every type.
    std::size_t listenerCount() const;

    // Runs the listeners of this dispatcher for the event, in the order they were added. Listeners
    // added while it runs wait for the next event; listeners removed while it runs do not run.
    void notify(Event& event);

    // Drops every listener whose owner is gone or whose owner's module is no longer loaded.
    void dropDeadListeners();

protected:
    virtual void listenersChanged(EventType) {}

private:
    struct Listener {
        EventType type;
        const Clip* ownerKey;
        std::weak_ptr<Clip> owner;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    static bool ownerGone(const Listener& l);

    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace stage
