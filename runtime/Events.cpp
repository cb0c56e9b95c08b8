#include "runtime/Events.h"

#include <algorithm>
#include <atomic>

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

namespace {

// Listeners held by all dispatchers, per event type. Players on other threads (tests) may share it.
std::array<std::atomic<std::size_t>, kEventTypeCount> listenersEverywhere{};

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (int i = 0; i < kEventTypeCount; ++i)
        listenersEverywhere[i].fetch_sub(listeners_[i].size(), std::memory_order_relaxed);
}

bool EventDispatcher::anyListens(EventType type) {
    return listenersEverywhere[static_cast<int>(type)].load(std::memory_order_relaxed) != 0;
}

void EventDispatcher::recount(EventType type, std::size_t before) {
    auto& count = listenersEverywhere[static_cast<int>(type)];
    const std::size_t after = list(type).size();
    if (after > before) count.fetch_add(after - before, std::memory_order_relaxed);
    else count.fetch_sub(before - after, std::memory_order_relaxed);
}

void EventDispatcher::addEventListener(EventType type, Listener listener) {
    const std::size_t before = list(type).size();
    // A listener whose owner is gone can never run again; dropping it also keeps a new object that
    // happens to reuse the old one's address from being taken for it.
    std::erase_if(list(type), [](const Listener& l) { return l.life.expired(); });
    if (!hasListener(type, listener.key)) list(type).push_back(std::move(listener));
    recount(type, before);
}

void EventDispatcher::removeEventListener(EventType type, ListenerKey key) {
    const std::size_t before = list(type).size();
    std::erase_if(list(type), [&](const Listener& l) { return l.key == key; });
    recount(type, before);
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
