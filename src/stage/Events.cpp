/*
 * Keeps handlers in one list in the order they were added, each bound to an owner clip by a weak
 * pointer, and runs those whose type matches an event. A listener counts as live while it is not
 * flagged removed, its owner exists and the owner's module is loaded. The lookups and the count
 * test this themselves, so a dead entry may stay in the list until dropDeadListeners erases it.
 * Erasing also sets the flag, which is how a notify already under way learns of it.
 */
#include "stage/Events.h"

#include <algorithm>

#include "stage/Clip.h"
#include "stage/Module.h"

namespace stage {

bool EventDispatcher::ownerGone(const Listener& l) {
    const auto owner = l.owner.lock();
    return !owner || !stillLoaded(owner->module());
}

void EventDispatcher::addListener(EventType type, Clip& owner, std::string_view name, Handler handler) {
    const bool known = std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        // ownerKey is a bare address that a later clip may reuse, so a dead owner's entry must not
        // count as the same key; otherwise the new clip's listener would be turned away.
        return !l->removed && l->type == type && l->ownerKey == &owner && l->name == name && !ownerGone(*l);
    });
    if (known) return;
    auto l = std::make_shared<Listener>();
    l->type = type;
    l->ownerKey = &owner;
    l->owner = owner.weak_from_this();
    l->name = std::string(name);
    l->handler = std::move(handler);
    listeners_.push_back(std::move(l));
    listenersChanged(type);
}

void EventDispatcher::removeListener(EventType type, const Clip& owner, std::string_view name) {
    std::erase_if(listeners_, [&](const auto& l) {
        const bool match = l->type == type && l->ownerKey == &owner && l->name == name;
        if (match) l->removed = true;
        return match;
    });
}

bool EventDispatcher::hasListener(EventType type, std::string_view name) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        return !l->removed && l->type == type && l->name == name && !ownerGone(*l);
    });
}

bool EventDispatcher::hasListener(EventType type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& l) { return !l->removed && l->type == type && !ownerGone(*l); });
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const auto& l) { return !l->removed && !ownerGone(*l); }));
}

void EventDispatcher::notify(Event& event) {
    // Shared copies, so a handler may add or remove listeners, and so reallocate listeners_,
    // without disturbing this loop.
    std::vector<std::shared_ptr<Listener>> now;
    for (const auto& l : listeners_)
        if (l->type == event.type) now.push_back(l);
    for (const auto& l : now) {
        if (l->removed) continue;
        // Keep the owner alive while its handler runs, even if the handler removes it.
        const auto owner = l->owner.lock();
        if (!owner || !stillLoaded(owner->module())) continue;
        const Handler handler = l->handler;
        handler(event);
    }
}

void EventDispatcher::dropDeadListeners() {
    std::erase_if(listeners_, [](const auto& l) {
        const bool dead = l->removed || ownerGone(*l);
        if (dead) l->removed = true;
        return dead;
    });
}

}  // namespace stage
