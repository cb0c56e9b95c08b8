#include "runtime/Player.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "runtime/ScriptError.h"
#include "runtime/TextField.h"

namespace rt {

namespace {

// Far more than any real chain of jumps; a script that keeps jumping back into itself stops here.
// A jump counts as nested until the scripts it queued have run, so a chain of deferred jumps (each
// landing script asking for the next) is bounded as well, and so is the stack it takes.
constexpr int kMaxJumpNesting = 256;

struct Watched {
    DisplayObject* object;
    std::weak_ptr<const void> life;
    bool alive() const { return !life.expired() && object->stage() != nullptr; }
};

// Every object of the display list, parents before their children, back to front.
void collect(DisplayObject& object, std::vector<Watched>& out) {
    out.push_back({&object, object.lifeToken()});
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (const auto& child : container->children()) collect(*child, out);
}

// Whether a tick would move a timeline in `object`'s part of the display list (see advanceFrame).
bool anyTimelinePlays(const DisplayObject& object) {
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container) return false;
    if (const auto* clip = dynamic_cast<const MovieClip*>(container);
        clip && clip->isPlaying() && clip->totalFrames() > 1)
        return true;
    for (const auto& child : container->children())
        if (anyTimelinePlays(*child)) return true;
    return false;
}

SimpleButton* findButton(const DisplayObjectContainer& container, Point at) {
    const auto& children = container.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible()) continue;
        if (auto* button = dynamic_cast<SimpleButton*>(&child)) {
            auto local = button->concatenatedMatrix().applyInverse(at);
            if (local && button->hitTestLocal(*local)) return button;
        } else if (auto* inner = dynamic_cast<DisplayObjectContainer*>(&child)) {
            if (SimpleButton* found = findButton(*inner, at)) return found;
        }
    }
    return nullptr;
}

}  // namespace

Player::Player(const MovieDef& movie, const ClassRegistry& classes, Random& random, SoundOutput& sound)
    : movie_(movie),
      classes_(classes),
      random_(random),
      sound_(sound),
      reportError_([](const std::string& message) { std::cerr << "shootout: " << message << '\n'; }),
      frameInterval_(movie.frameIntervalMs()) {}

Player::~Player() {
    // Children reach back to the player while they go; take the tree down while it is still whole.
    stage_.reset();
    graveyard_.clear();
}

void Player::start() {
    Entry entry(*this);
    stage_ = std::make_unique<Stage>();
    stage_->attach(this, nullptr);
    stage_->loaderInfo() = {movie_.byteSize, movie_.byteSize};
    now_ = 0;
    nextTick_ = frameInterval_;
    runScriptsOf([&] {
        std::unique_ptr<MovieClip> root = createClip(0, movie_.classOf(0));
        root->attach(this, nullptr);
        root->setName("root1");
        root_ = root.get();
        stage_->insertChild(std::move(root), 0);
        root_->initialise(&movie_.root);
    });
}

std::unique_ptr<MovieClip> Player::createClip(int character, const std::string& className) {
    if (!className.empty()) {
        if (auto clip = classes_.create(className)) return clip;
        reportError_("class " + className + " of character " + std::to_string(character) +
                     " is not registered; playing it as a plain clip");
    }
    return std::make_unique<MovieClip>();
}

std::unique_ptr<DisplayObject> Player::instantiate(int character) {
    const CharacterDef* def = movie_.find(character);
    if (!def) {
        reportError_("character " + std::to_string(character) + " is not in the movie");
        return nullptr;
    }
    switch (def->kind()) {
        case CharacterKind::Sprite: {
            std::unique_ptr<MovieClip> clip = createClip(character, movie_.classOf(character));
            clip->attach(this, def);
            clip->initialise(&static_cast<const SpriteDef*>(def)->timeline);
            return clip;
        }
        case CharacterKind::Button: {
            auto button = std::make_unique<SimpleButton>();
            button->attach(this, def);
            for (const ButtonRecord& record : static_cast<const ButtonDef*>(def)->records) {
                std::unique_ptr<DisplayObject> part = instantiate(record.character);
                if (!part) continue;
                part->setParent(nullptr, record.depth);
                part->applyTimelineProps(record.props);
                button->addStateChild(record.states, std::move(part));
            }
            return button;
        }
        case CharacterKind::TextField: {
            auto field = std::make_unique<TextField>();
            field->attach(this, def);
            field->initialise(*static_cast<const TextFieldDef*>(def));
            return field;
        }
        case CharacterKind::Shape:
        case CharacterKind::MorphShape:
        case CharacterKind::StaticText:
        case CharacterKind::Bitmap: {
            auto graphic = std::make_unique<Graphic>();
            graphic->attach(this, def);
            return graphic;
        }
        case CharacterKind::Font:
        case CharacterKind::Sound: break;
    }
    reportError_("character " + std::to_string(character) + " cannot be placed");
    return nullptr;
}

void Player::queueFrameScript(MovieClip& clip, int frame) {
    if (scriptScopes_.empty()) {
        clip.runFrameScript(frame);
        return;
    }
    scriptScopes_.back().push_back({&clip, clip.lifeToken(), frame, clip.frameArrivals()});
}

void Player::runScriptsOf(const std::function<void()>& change, std::vector<QueuedScript>* keep) {
    if (jumpNesting_ >= kMaxJumpNesting) throw ScriptError("frame jumps nested too deeply");
    Entry entry(*this);
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(jumpNesting_);
    scriptScopes_.emplace_back();
    try {
        change();
    } catch (...) {
        scriptScopes_.pop_back();
        throw;
    }
    std::vector<QueuedScript> queue = std::move(scriptScopes_.back());
    scriptScopes_.pop_back();
    if (keep)
        *keep = std::move(queue);
    else
        runQueue(queue);
}

void Player::runQueue(std::vector<QueuedScript>& queue) {
    for (const QueuedScript& queued : queue) {
        // A clip removed meanwhile, or gone on to another frame (even if it came back: that entry
        // ran the script itself), no longer runs this script.
        if (queued.life.expired() || !queued.clip->stage() || queued.clip->frameArrivals() != queued.arrival)
            continue;
        queued.clip->runFrameScript(queued.frame);
    }
}

void Player::runGuarded(std::string_view what, const std::function<void()>& call) {
    Entry entry(*this);
    try {
        call();
    } catch (const std::exception& e) {
        reportError_("script error in " + std::string(what) + ": " + e.what());
    }
}

void Player::bury(std::unique_ptr<DisplayObject> object) {
    if (object.get() == pressed_) pressed_ = nullptr;
    graveyard_.push_back(std::move(object));
    if (entryDepth_ == 0) graveyard_.clear();
}

void Player::startSound(int character) {
    if (const auto* sound = movie_.findAs<SoundDef>(character)) sound_.start(*sound, now_);
}

std::int64_t Player::clockEnd(int frameIntervalMs) {
    return std::numeric_limits<std::int64_t>::max() - frameIntervalMs;
}

bool Player::advance(std::int64_t ms) {
    if (ms > clockEnd(frameInterval_) - now_) return false;
    if (paused_ || ms <= 0 || !stage_) return true;
    Entry entry(*this);
    const std::int64_t target = now_ + ms;
    while (true) {
        std::int64_t next = nextTick_;
        if (auto timer = timers_.nextDue(frameInterval_); timer && *timer < next) next = std::max(*timer, now_);
        if (next > target) break;
        now_ = next;
        if (next == nextTick_) {
            tick();
            nextTick_ += frameInterval_;
        } else {
            timers_.fireDue(now_, frameInterval_, *this);
        }
        // No script runs between two steps of a long advance: what they removed can go now.
        if (entryDepth_ == 1) graveyard_.clear();
    }
    now_ = target;
    return true;
}

bool Player::advanceFrames(int count) {
    if (count > 0 && (count - 1) > (clockEnd(frameInterval_) - nextTick_) / frameInterval_) return false;
    for (int i = 0; i < count && !paused_; ++i) advance(nextTick_ - now_);
    return true;
}

std::int64_t Player::msUntilNextTick() const { return std::max<std::int64_t>(0, nextTick_ - now_); }

bool Player::atRest() const {
    if (timers_.count() > 0 || !stage_) return false;
    for (EventType type : {EventType::EnterFrame, EventType::FrameConstructed, EventType::ExitFrame})
        if (EventDispatcher::anyListens(type)) return false;
    return !anyTimelinePlays(*stage_);
}

// The platform we follow runs a tick as: timelines advance and apply their tags; "enterFrame"; due
// timers; finished sounds report; constructors of the clips just placed; "frameConstructed"; frame
// scripts; "exitFrame". We construct each placed clip as its tag is applied, during the advance, so
// that a named child field is set the moment the child exists and no half-made clip is ever on the
// list; and no sound of ours reports its end, so there is no finished-sounds step. Nothing in the
// game can tell the difference: its clip constructors only set fields and register frame scripts.
void Player::tick() {
    ++ticks_;
    std::vector<Watched> objects;
    collect(*stage_, objects);

    std::vector<QueuedScript> queue;
    runScriptsOf([&] {
        for (const Watched& w : objects)
            if (auto* clip = dynamic_cast<MovieClip*>(w.object); clip && w.alive()) clip->advanceFrame();
    }, &queue);

    broadcast(EventType::EnterFrame);
    timers_.fireDue(now_, std::nullopt, *this);
    broadcast(EventType::FrameConstructed);
    runQueue(queue);
    broadcast(EventType::ExitFrame);
}

void Player::broadcast(EventType type) {
    // With no listener for the event anywhere, the walk could call nothing, so nothing could add one
    // on the way either: skipping it changes nothing but the cost.
    if (!EventDispatcher::anyListens(type)) return;
    std::vector<Watched> objects;
    collect(*stage_, objects);
    for (const Watched& w : objects)
        if (w.alive() && w.object->hasEventListener(type)) w.object->dispatchEvent(type, *this);
}

SimpleButton* Player::buttonAt(Point at) const { return stage_ ? findButton(*stage_, at) : nullptr; }

void Player::pointerDown(Point at) {
    if (!stage_) return;
    Entry entry(*this);
    pointer_ = at;
    pointerPressed_ = true;
    pressed_ = buttonAt(at);
    pressedLife_ = pressed_ ? pressed_->lifeToken() : std::weak_ptr<const void>{};
    updateButtonStates();
    if (pressed_) pressed_->dispatchEvent(EventType::MouseDown, *this);
}

void Player::pointerMove(Point at) {
    if (!stage_) return;
    Entry entry(*this);
    pointer_ = at;
    updateButtonStates();
}

void Player::pointerUp(Point at) {
    if (!stage_) return;
    Entry entry(*this);
    pointer_ = at;
    pointerPressed_ = false;
    SimpleButton* pressed = pressedLife_.expired() ? nullptr : pressed_;
    pressed_ = nullptr;
    pressedLife_.reset();
    SimpleButton* under = buttonAt(at);
    updateButtonStates();
    if (pressed && pressed == under) pressed->dispatchEvent(EventType::Click, *this);
}

// Up everywhere but under the pointer: over there, or down while the press that began on it lasts.
void Player::updateButtonStates() {
    SimpleButton* under = buttonAt(pointer_);
    SimpleButton* pressed = pressedLife_.expired() ? nullptr : pressed_;
    std::vector<Watched> objects;
    collect(*stage_, objects);
    for (const Watched& w : objects) {
        auto* button = dynamic_cast<SimpleButton*>(w.object);
        if (!button) continue;
        SimpleButton::State state = SimpleButton::State::Up;
        if (button == under)
            state = pointerPressed_ && button == pressed ? SimpleButton::State::Down : SimpleButton::State::Over;
        button->setState(state);
    }
}

}  // namespace rt
