#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Definitions.h"
#include "runtime/IntervalTimers.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/SimpleButton.h"
#include "runtime/SoundOutput.h"
#include "runtime/Stage.h"

namespace rt {

// Plays a movie: owns the stage and the display list, drives the millisecond clock and the frame
// tick, serves interval timers, pointer input and sounds, and runs every script, listener and timer
// function so that an error ends only that one call.
//
// One frame tick, in order: playing timelines advance and apply their frame's tags, constructing the
// instances they place; "enterFrame"; due interval timers; "frameConstructed"; the frame scripts of
// the frames just entered (a parent's before those of the children it placed); "exitFrame". Why the
// constructors run early and no finished-sounds step exists is told above `tick`.
class Player {
public:
    using ErrorReporter = std::function<void(const std::string&)>;

    // Held by every call that can run a script: while one lives, objects taken off the display list
    // are kept, since a script may still be running on them; the last one to end frees them.
    class Entry {
    public:
        explicit Entry(Player& player) : player_(player) { ++player_.entryDepth_; }
        ~Entry() {
            if (--player_.entryDepth_ == 0) player_.graveyard_.clear();
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        Player& player_;
    };

    // The clock runs from 0 to here; one frame short of the 64-bit limit, so the next tick's time
    // always fits too.
    static std::int64_t clockEnd(int frameIntervalMs);

    Player(const MovieDef& movie, const ClassRegistry& classes, Random& random, SoundOutput& sound);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Where script errors go (default: one line on stderr).
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

    // Creates the main timeline at clock 0 and runs its first frame.
    void start();

    // --- the clock
    std::int64_t now() const { return now_; }
    int frameIntervalMs() const { return frameInterval_; }
    std::uint64_t ticks() const { return ticks_; }
    // Moves the clock on, running every frame tick and between-frame timer on the way. Nothing
    // happens while paused. Returns false, and changes nothing, when the clock would pass its end.
    bool advance(std::int64_t ms);
    // Moves the clock to the next `count` frame ticks; false, with nothing changed, when the clock
    // would pass its end.
    bool advanceFrames(int count);
    // Milliseconds until the next frame tick (0 when it is due now).
    std::int64_t msUntilNextTick() const;
    // Whether the ticks to come can change nothing: no timeline on the stage plays, no timer runs
    // and nothing listens for a tick's events. Until pointer input or a call from outside, what is
    // shown then stays as it is.
    bool atRest() const;
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool paused() const { return paused_; }

    // --- pointer input, in stage points
    void pointerDown(Point at);
    void pointerMove(Point at);
    void pointerUp(Point at);
    SimpleButton* buttonAt(Point at) const;

    // --- what is shown
    const MovieDef& movie() const { return movie_; }
    Stage& stage() { return *stage_; }
    const Stage& stage() const { return *stage_; }
    MovieClip* root() const { return root_; }

    // --- services for scripts
    int setInterval(Listener callback, double delayMs) { return timers_.add(std::move(callback), delayMs, now_); }
    void clearInterval(Value id) { timers_.clear(id); }
    std::size_t runningTimers() const { return timers_.count(); }
    double random() { return random_.next(); }

    // --- used by display objects
    std::unique_ptr<DisplayObject> instantiate(int character);
    void queueFrameScript(MovieClip& clip, int frame);
    // Runs `change` and then the frame scripts it queued, before returning.
    void runScriptsOf(const std::function<void()>& change) { runScriptsOf(change, nullptr); }
    // Calls `call`; a script error ends it and is reported in one line naming `what`.
    void runGuarded(std::string_view what, const std::function<void()>& call);
    // Keeps a removed object until no script can still be running on it.
    void bury(std::unique_ptr<DisplayObject> object);
    void startSound(int character);

private:
    struct QueuedScript {
        MovieClip* clip;
        std::weak_ptr<const void> life;
        int frame;
        std::uint64_t arrival;  // which entry into the frame queued it
    };

    // With `keep`, the queued scripts are handed back instead of run (the tick runs them later).
    void runScriptsOf(const std::function<void()>& change, std::vector<QueuedScript>* keep);
    std::unique_ptr<MovieClip> createClip(int character, const std::string& className);
    void tick();
    void runQueue(std::vector<QueuedScript>& queue);
    void broadcast(EventType type);
    void updateButtonStates();

    const MovieDef& movie_;
    const ClassRegistry& classes_;
    Random& random_;
    SoundOutput& sound_;
    ErrorReporter reportError_;

    std::unique_ptr<Stage> stage_;
    MovieClip* root_ = nullptr;

    std::int64_t now_ = 0;
    std::int64_t nextTick_ = 0;
    int frameInterval_ = 42;
    std::uint64_t ticks_ = 0;
    bool paused_ = false;

    IntervalTimers timers_;
    std::vector<std::vector<QueuedScript>> scriptScopes_;
    int jumpNesting_ = 0;
    std::vector<std::unique_ptr<DisplayObject>> graveyard_;
    int entryDepth_ = 0;

    Point pointer_;
    bool pointerPressed_ = false;
    SimpleButton* pressed_ = nullptr;
    std::weak_ptr<const void> pressedLife_;
};

}  // namespace rt
