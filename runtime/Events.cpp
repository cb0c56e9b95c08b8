#include "runtime/Events.h"

#include <algorithm>

#include "runtime/Player.h"

namespace rt {

std::string_view eventTypeName(EventType type) {
    switch (type) {
        case EventType::EnterFrame: return "enterFrame";
        case EventType::FrameConstructed: return "frameConstructed";
        case EventType::ExitFrame: return "exitFrame";
        case EventType::MouseDown: return "mouseDown";
        case EventType::Click: return "click";
    }
    return "event";
}

void EventDispatcher::addEventListener(EventType type, Listener listener) {
    // A listener whose owner is gone can never run again; dropping it also keeps a new object that
    // happens to reuse the old one's address from being taken for it.
    std::erase_if(list(type), [](const Listener& l) { return l.life.expired(); });
    if (hasListener(type, listener.key)) return;
    list(type).push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventType type, ListenerKey key) {
    auto& listeners = list(type);
    std::erase_if(listeners, [&](const Listener& l) { return l.key == key; });
}

bool EventDispatcher::hasEventListener(EventType type) const { return !list(type).empty(); }

bool EventDispatcher::hasListener(EventType type, ListenerKey key) const {
    const auto& listeners = list(type);
    return std::any_of(listeners.begin(), listeners.end(), [&](const Listener& l) { return l.key == key; });
}

std::size_t EventDispatcher::listenerCount(EventType type) const { return list(type).size(); }

void EventDispatcher::dispatchEvent(EventType type, Player& player) {
    if (list(type).empty()) return;
    Player::Entry entry(player);  // a listener may take this object off the stage
    std::vector<Listener> snapshot = list(type);
    for (Listener& listener : snapshot) {
        if (!hasListener(type, listener.key)) continue;
        if (listener.life.expired()) continue;
        player.runGuarded(eventTypeName(type), listener.call);
    }
}

}  // namespace rt
