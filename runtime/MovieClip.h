#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Members.h"
#include "runtime/Value.h"

namespace rt {

using FrameScript = std::function<void()>;

// A timeline with its frame scripts, play state and named children. The game's clip classes derive
// from it and describe their members in `members()` for reads and calls by name.
class MovieClip : public DisplayObjectContainer {
public:
    std::string_view typeName() const override { return "MovieClip"; }

    // --- timeline control, as scripts call it
    void stop();
    void play();
    void gotoAndPlay(Value frame) { gotoFrame(resolveFrame(frame), true); }
    void gotoAndPlay(std::string_view label) { gotoFrame(resolveLabel(label), true); }
    void gotoAndStop(Value frame) { gotoFrame(resolveFrame(frame), false); }
    void gotoAndStop(std::string_view label) { gotoFrame(resolveLabel(label), false); }
    void gotoAndPlay(const char* label) { gotoAndPlay(std::string_view(label)); }
    void gotoAndStop(const char* label) { gotoAndStop(std::string_view(label)); }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return timeline_ ? timeline_->frameCount() : 1; }
    bool isPlaying() const { return playing_; }
    // The label of the current frame or the nearest labelled one before it; none before the first.
    std::optional<std::string> currentLabel() const;

    // Pairs of zero-based frame index and script; a later script for an index replaces the earlier.
    void addFrameScript(std::initializer_list<std::pair<int, FrameScript>> scripts);
    bool hasFrameScript(int frame) const { return frameScripts_.count(frame - 1) != 0; }

    // --- listeners and timers bound to this clip's own methods; one method of one clip is one
    // listener however often it is bound
    template <auto Method>
    Listener bind() {
        using C = typename detail::MemberPointer<decltype(Method)>::Class;
        Listener l;
        l.key = {this, &kMethodTag<Method>};
        C* self = static_cast<C*>(this);
        l.call = [self] { (self->*Method)(); };
        l.life = lifeToken();
        return l;
    }
    template <auto Method>
    void addEventListener(EventType type) { EventDispatcher::addEventListener(type, bind<Method>()); }
    template <auto Method>
    void removeEventListener(EventType type) {
        EventDispatcher::removeEventListener(type, {this, &kMethodTag<Method>});
    }
    using EventDispatcher::addEventListener;
    using EventDispatcher::removeEventListener;

    // Starts a timer that calls `Method` of this clip every `delayMs`; returns its id (positive).
    template <auto Method>
    Value setInterval(double delayMs) { return startInterval(bind<Method>(), delayMs); }
    void clearInterval(Value id);
    double mathRandom();

    // --- late binding by name
    virtual const Members& members() const;
    Value get(std::string_view name) const;          // unknown names read as undefined
    bool set(std::string_view name, Value value);    // false for an unknown field
    Value call(std::string_view name);               // an unknown method is a script error
    DisplayObject* childByName(std::string_view name) const;

    // --- driven by the player
    void initialise(const TimelineDef* timeline);  // builds frame 1; its script is queued
    void advanceFrame();                       // one tick of a playing timeline
    void runFrameScript(int frame);            // the player runs queued scripts through this
    bool frameScriptRunning() const { return ownScriptDepth_ > 0; }
    // Counts the entries into frames, so that a script queued for one entry is not run for a later
    // entry into the same frame (which runs it on its own).
    std::uint64_t frameArrivals() const { return frameArrivals_; }

protected:
    void childAdded(DisplayObject& child) override;
    void childRemoved(DisplayObject& child) override;

private:
    struct PendingGoto {
        int frame;
        bool play;
    };

    int resolveFrame(Value frame) const;
    int resolveLabel(std::string_view label) const;
    void gotoFrame(int frame, bool play);
    void jumpNow(int frame);
    void arriveAt(int frame);
    void enterFrame(int frame);  // applies one frame's tags after the current one
    void rebuildTo(int frame);   // makes the children equal what playing to `frame` would show
    void place(const FrameTag& tag, int frame);
    void queueScriptOf(int frame);
    void startSoundsOf(int frame);
    Value startInterval(Listener listener, double delayMs);

    const TimelineDef* timeline_ = nullptr;
    int currentFrame_ = 1;
    std::uint64_t frameArrivals_ = 0;
    bool playing_ = true;
    std::map<int, FrameScript> frameScripts_;  // zero-based index → script
    int ownScriptDepth_ = 0;
    std::optional<PendingGoto> pendingGoto_;
};

}  // namespace rt
