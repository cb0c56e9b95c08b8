/*
 * Runs one clip's timeline and its name-based access. The player calls `initialise` once, then
 * `advanceFrame` each tick, which applies the next frame's tags; jumps from scripts instead
 * rebuild the children by replaying every frame from 1. Entering a frame queues its script with
 * the player rather than running it, and `runFrameScript` later runs it, deferring any jump the
 * script asks for until the outermost script of this clip returns. `members()` drives `get`,
 * `set`, `call` and the child fields, which `childAdded` and `childRemoved` keep pointing at the
 * named children.
 */
#include "runtime/MovieClip.h"

#include <cmath>
#include <map>

#include "runtime/Player.h"
#include "runtime/ScriptError.h"

namespace rt {

namespace {

// What a timeline shows on one depth at some frame, replayed from its tags.
struct DepthState {
    const FrameTag* placedBy = nullptr;
    // The frame of the Place tag; `rebuildTo` compares it with a child's own placement frame to
    // tell whether that child is the same instance.
    int placedAt = 0;
    PlaceProps props;
};

}  // namespace

std::optional<std::string> MovieClip::currentLabel() const {
    if (!timeline_) return std::nullopt;
    std::string label = timeline_->labelAt(currentFrame_);
    if (label.empty()) return std::nullopt;
    return label;
}

void MovieClip::stop() { playing_ = false; }
void MovieClip::play() { playing_ = true; }

void MovieClip::addFrameScript(std::initializer_list<std::pair<int, FrameScript>> scripts) {
    for (const auto& [index, script] : scripts) frameScripts_[index] = script;
}

int MovieClip::resolveFrame(Value frame) const {
    double number = frame.toNumber();
    // For example, 3.7 becomes frame 3 and 99 on a 10-frame clip becomes 10; NaN, infinity, 0 and
    // 0.5 throw.
    if (!std::isfinite(number) || number < 1)
        throw ScriptError("frame " + toText(frame) + " is not a frame of this clip");
    // Past the end lands on the last frame, as the platform does.
    return static_cast<int>(std::min(std::trunc(number), double(totalFrames())));
}

int MovieClip::resolveLabel(std::string_view label) const {
    if (timeline_)
        if (auto frame = timeline_->frameOfLabel(std::string(label))) return *frame;
    throw ScriptError("frame label \"" + std::string(label) + "\" not found");
}

void MovieClip::gotoFrame(int frame, bool play) {
    // While this clip's own frame script runs, the jump is stored and `runFrameScript` performs it
    // once that script returns.
    if (ownScriptDepth_ > 0) {
        pendingGoto_ = PendingGoto{frame, play};  // the last request of the script counts
        return;
    }
    playing_ = play;
    // Staying on the same frame neither rebuilds nor reruns the script, but the play state above
    // still changes.
    if (frame == currentFrame_) return;
    Player* p = player();
    // Without a player nothing can be placed or queued, so only the frame number changes and
    // children that do not fit are removed.
    if (!p) {
        arriveAt(frame);
        rebuildTo(frame);
        return;
    }
    // The landing frame's script and the first-frame scripts of what it places run before we return.
    p->runScriptsOf([&] { jumpNow(frame); });
}

void MovieClip::jumpNow(int frame) {
    // Arriving first matters: the queued script records the arrival count, and `runQueue` drops it
    // if that count has moved on.
    arriveAt(frame);
    queueScriptOf(frame);
    rebuildTo(frame);
    startSoundsOf(frame);
}

void MovieClip::arriveAt(int frame) {
    currentFrame_ = frame;
    ++frameArrivals_;
}

void MovieClip::initialise(const TimelineDef* timeline) {
    timeline_ = timeline;
    arriveAt(1);
    queueScriptOf(1);
    if (timeline_ && !timeline_->frames.empty())
        for (const FrameTag& tag : timeline_->frames[0].tags)
            if (tag.op == FrameTag::Op::Place) place(tag, 1);
    startSoundsOf(1);
}

void MovieClip::advanceFrame() {
    // A stopped or single-frame clip never moves; `totalFrames() > 1` also guarantees `timeline_`
    // is set for `enterFrame`.
    if (!playing_ || totalFrames() <= 1) return;
    if (currentFrame_ >= totalFrames()) {
        jumpNow(1);  // looping back rebuilds frame 1 like any jump
        return;
    }
    enterFrame(currentFrame_ + 1);
}

void MovieClip::enterFrame(int frame) {
    arriveAt(frame);
    queueScriptOf(frame);
    // Tags apply in order, so a Remove followed by a Place on the same depth swaps the instance.
    for (const FrameTag& tag : timeline_->frames[frame - 1].tags) {
        switch (tag.op) {
            case FrameTag::Op::Remove: removeChildAtDepth(tag.depth); break;
            case FrameTag::Op::Place: place(tag, frame); break;
            case FrameTag::Op::Move:
                if (DisplayObject* child = childAtDepth(tag.depth)) child->applyTimelineProps(tag.props);
                break;
        }
    }
    startSoundsOf(frame);
    invalidate();
}

void MovieClip::rebuildTo(int frame) {
    invalidate();
    if (!timeline_) return;
    // For example, Place at depth 3 on frame 2, Move on frame 4 and Remove on frame 6 give, for
    // target frame 5, depth 3 with the frame-4 props and `placedAt` 2.
    std::map<int, DepthState> target;
    for (int f = 1; f <= frame; ++f) {
        for (const FrameTag& tag : timeline_->frames[f - 1].tags) {
            switch (tag.op) {
                case FrameTag::Op::Remove: target.erase(tag.depth); break;
                case FrameTag::Op::Place: target[tag.depth] = {&tag, f, tag.props}; break;
                case FrameTag::Op::Move:
                    if (auto it = target.find(tag.depth); it != target.end()) it->second.props = tag.props;
                    break;
            }
        }
    }
    // Keep each instance that the target frame still shows from the same placement; drop the rest.
    std::vector<int> stale;
    for (const auto& child : children()) {
        if (child->placedAtFrame() == 0) continue;  // placed by a script: not the timeline's to remove
        auto it = target.find(child->depth());
        // A child counts as the same only when its placement frame and its character both match.
        bool same = it != target.end() && it->second.placedAt == child->placedAtFrame() &&
                    it->second.placedBy->character == child->characterId();
        if (!same) stale.push_back(child->depth());
    }
    for (int depth : stale) removeChildAtDepth(depth);
    for (const auto& [depth, state] : target) {
        DisplayObject* existing = childAtDepth(depth);
        // A kept instance keeps its own state; only its props are reset, and only when they
        // differ.
        if (existing && existing->placedAtFrame() == state.placedAt) {
            if (existing->timelineProps() != state.props) existing->applyTimelineProps(state.props);
            continue;
        }
        FrameTag tag = *state.placedBy;
        tag.props = state.props;
        place(tag, state.placedAt);
    }
}

void MovieClip::place(const FrameTag& tag, int frame) {
    Player* p = player();
    // With no player or an unknown character the depth stays empty.
    if (!p) return;
    std::unique_ptr<DisplayObject> object = p->instantiate(tag.character);
    if (!object) return;
    object->setName(tag.name);
    object->setPlacedAtFrame(frame);
    object->applyTimelineProps(tag.props);
    insertChild(std::move(object), tag.depth);
}

void MovieClip::queueScriptOf(int frame) {
    // Scripts are keyed by zero-based index, so frame 1 looks up index 0.
    if (frameScripts_.count(frame - 1))
        if (Player* p = player()) p->queueFrameScript(*this, frame);
}

void MovieClip::startSoundsOf(int frame) {
    if (!timeline_ || frame < 1 || frame > timeline_->frameCount()) return;
    if (Player* p = player())
        for (int sound : timeline_->frames[frame - 1].sounds) p->startSound(sound);
}

void MovieClip::runFrameScript(int frame) {
    auto it = frameScripts_.find(frame - 1);
    if (it == frameScripts_.end()) return;
    FrameScript script = it->second;  // the script may replace its own entry
    Player::Entry entry(*player());    // the script may take this clip off the stage
    // Nonzero depth makes `gotoFrame` store jumps instead of performing them.
    ++ownScriptDepth_;
    player()->runGuarded("frame script", script);
    --ownScriptDepth_;
    // Only the outermost script of this clip performs the stored jump; running it guarded reports
    // a jump that fails, such as one nested too deeply, instead of throwing out of the queue.
    if (ownScriptDepth_ == 0 && pendingGoto_) {
        PendingGoto go = *pendingGoto_;
        pendingGoto_.reset();
        player()->runGuarded("frame jump", [&] { gotoFrame(go.frame, go.play); });
    }
}

Value MovieClip::startInterval(Listener listener, double delayMs) {
    Player* p = player();
    if (!p) throw ScriptError("setInterval on a clip that belongs to no player");
    return Value(p->setInterval(std::move(listener), delayMs));
}

void MovieClip::clearInterval(Value id) {
    if (Player* p = player()) p->clearInterval(id);
}

double MovieClip::mathRandom() {
    Player* p = player();
    if (!p) throw ScriptError("Math.random outside a player");
    return p->random();
}

const Members& MovieClip::members() const {
    // A plain clip has no members: reads give undefined, sets return false and calls throw.
    static const Members none;
    return none;
}

Value MovieClip::get(std::string_view name) const {
    const Member* m = members().find(name);
    if (m && m->kind == Member::Kind::Field) return m->get(*this);
    return Value::undefined();
}

bool MovieClip::set(std::string_view name, Value value) {
    const Member* m = members().find(name);
    if (!m || m->kind != Member::Kind::Field) return false;
    m->set(*this, value);
    return true;
}

Value MovieClip::call(std::string_view name) {
    const Member* m = members().find(name);
    if (!m || m->kind != Member::Kind::Method)
        throw ScriptError("\"" + std::string(name) + "\" is not a function of " + std::string(typeName()));
    return m->call(*this);
}

DisplayObject* MovieClip::childByName(std::string_view name) const {
    const Member* m = members().find(name);
    if (m && m->kind == Member::Kind::Child) return m->getChild(*this);
    // A Child member wins over a display-list lookup by the same name.
    return getChildByName(name);
}

void MovieClip::childAdded(DisplayObject& child) {
    if (child.name().empty()) return;
    const Member* m = members().find(child.name());
    // The result of `assignChild` is ignored, so a child of the wrong type leaves the field as it
    // was.
    if (m && m->kind == Member::Kind::Child) m->assignChild(*this, &child);
}

void MovieClip::childRemoved(DisplayObject& child) {
    if (child.name().empty()) return;
    const Member* m = members().find(child.name());
    // The field is cleared only while it still points at this child, so removing an older child of
    // the same name leaves a newer one in place.
    if (m && m->kind == Member::Kind::Child && m->getChild(*this) == &child) m->assignChild(*this, nullptr);
}

}  // namespace rt
