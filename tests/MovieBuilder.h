#pragma once

// Small movies built in code for runtime tests: a root timeline and a few characters, placed with
// tags written out by hand so each test shows exactly what the timeline does.

#include <memory>
#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Definitions.h"
#include "runtime/Player.h"
#include "runtime/Random.h"
#include "runtime/SoundOutput.h"
#include "tests/DefinitionBuilders.h"

namespace testing_support {

class MovieBuilder {
public:
    MovieBuilder() { movie_->byteSize = 1000; }

    rt::TimelineDef& root(int frames) {
        movie_->root.frames.resize(frames);
        return movie_->root;
    }

    rt::TimelineDef& sprite(int id, int frames, const std::string& className = {}) {
        auto def = std::make_unique<rt::SpriteDef>(id);
        def->timeline.frames.resize(frames);
        rt::TimelineDef& t = def->timeline;
        movie_->dictionary[id] = std::move(def);
        if (!className.empty()) movie_->symbolClasses.push_back({1, id, className});
        return t;
    }

    // A 10 × 10 square from the registration point.
    void shape(int id, rt::Argb color = 0xff000000) {
        auto def = std::make_unique<rt::ShapeDef>(id);
        def->graphics.bounds = {0, 0, 10, 10};
        def->graphics.fills.push_back({});
        def->graphics.fills.back().color = color;
        movie_->dictionary[id] = std::move(def);
    }

    // A button whose every state, hit area included, is the square `shapeId`.
    void button(int id, int shapeId) {
        auto def = std::make_unique<rt::ButtonDef>(id);
        def->records.push_back({rt::ButtonRecord::Up | rt::ButtonRecord::Over | rt::ButtonRecord::Down |
                                    rt::ButtonRecord::Hit,
                                shapeId, 1, {}});
        movie_->dictionary[id] = std::move(def);
    }

    void sound(int id) {
        auto def = std::make_unique<rt::SoundDef>(id);
        def->sampleCount = 44100;
        movie_->dictionary[id] = std::move(def);
    }

    void rootClass(const std::string& className) { movie_->symbolClasses.push_back({1, 0, className}); }

    static void place(rt::TimelineDef& t, int frame, int depth, int character, const std::string& name = {},
                      rt::PlaceProps props = {}) {
        t.frames[frame - 1].tags.push_back({rt::FrameTag::Op::Place, depth, character, name, props});
    }
    static void move(rt::TimelineDef& t, int frame, int depth, rt::PlaceProps props) {
        t.frames[frame - 1].tags.push_back({rt::FrameTag::Op::Move, depth, 0, {}, props});
    }
    static void remove(rt::TimelineDef& t, int frame, int depth) {
        t.frames[frame - 1].tags.push_back({rt::FrameTag::Op::Remove, depth, 0, {}, {}});
    }

    std::unique_ptr<rt::MovieDef> build() { return std::move(movie_); }

private:
    std::unique_ptr<rt::MovieDef> movie_ = std::make_unique<rt::MovieDef>();
};

// A player over a movie built in code, with its own registry, fixed random draws and recorded sounds.
struct TestPlayer {
    explicit TestPlayer(std::unique_ptr<rt::MovieDef> m, rt::ClassRegistry registry = {})
        : movie(std::move(m)), classes(std::move(registry)), player(*movie, classes, random, sounds) {
        player.setErrorReporter([this](const std::string& message) { errors.push_back(message); });
    }

    std::unique_ptr<rt::MovieDef> movie;
    rt::ClassRegistry classes;
    rt::SeededRandom random{7};
    rt::RecordingSoundOutput sounds;
    rt::Player player;
    std::vector<std::string> errors;
};

}  // namespace testing_support
