#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {

enum class EventType { EnterFrame, FrameConstructed, ExitFrame, MouseDown, Click };
inline constexpr int kEventTypeCount = 5;

// The platform's names for the event types, for messages.
std::string_view eventTypeName(EventType type);

// Who a listener is: the object and which of its methods. Binding the same method of the same object
// twice gives the same key, so it is one listener however often it is added.
struct ListenerKey {
    const void* object = nullptr;
    const void* method = nullptr;
    friend bool operator==(const ListenerKey&, const ListenerKey&) = default;
};

// One tag object per bound method: its address identifies the method.
template <auto Method>
inline constexpr char kMethodTag = 0;

struct Listener {
    ListenerKey key;
    std::function<void()> call;
    std::weak_ptr<const void> life;  // the object the method belongs to; a destroyed owner is skipped
};

class Player;

// Listeners per event type, in the order they were added.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Adding a listener that is already there changes nothing (it keeps its place).
    void addEventListener(EventType type, Listener listener);
    void removeEventListener(EventType type, ListenerKey key);
    bool hasEventListener(EventType type) const;
    bool hasListener(EventType type, ListenerKey key) const;
    std::size_t listenerCount(EventType type) const;

    // Calls the listeners registered when the dispatch starts; one removed meanwhile is skipped, one
    // added meanwhile waits for the next dispatch. Each call goes through `player` so a script error
    // ends only that listener.
    void dispatchEvent(EventType type, Player& player);

    // Whether any dispatcher at all holds a listener for `type` (one whose owner is gone still
    // counts until it is dropped). The frame tick skips its walk over the display list for an event
    // that nothing listens to: the start screen at rest listens to few of them.
    static bool anyListens(EventType type);

private:
    std::vector<Listener>& list(EventType type) { return listeners_[static_cast<int>(type)]; }
    // Brings the count of listeners everywhere in line after `list(type)` changed from `before`.
    void recount(EventType type, std::size_t before);
    const std::vector<Listener>& list(EventType type) const { return listeners_[static_cast<int>(type)]; }

    std::array<std::vector<Listener>, kEventTypeCount> listeners_;
};

}  // namespace rt
