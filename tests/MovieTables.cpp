/*
 * Reads the embedded movie back as tables for the tests. `timeline` returns the root for 0, or the
 * timeline of the sprite with that number, and throws when no sprite has it. `spansOf` walks a
 * timeline's frame tags and turns each place and remove into a span on its depth.
 */
#include "tests/MovieTables.h"

#include <map>
#include <stdexcept>

#include "tests/EmbeddedMovie.h"

namespace movie_tables {

const rt::MovieDef& movie() { return *testing_support::embeddedMovie(); }

const rt::TimelineDef& timeline(int character) {
    if (character == 0) return movie().root;
    const auto* sprite = movie().findAs<rt::SpriteDef>(character);
    if (!sprite) throw std::runtime_error("no clip " + std::to_string(character));
    return sprite->timeline;
}

std::vector<Span> spansOf(const rt::TimelineDef& t) {
    std::vector<Span> done;
    std::map<int, Span> open;
    // Ends the span open on `depth` at frame `last`, and does nothing if no span is open there.
    // For example, a place on depth 3 at frame 1 and a remove at frame 5 give the span 1..4.
    auto close = [&](int depth, int last) {
        auto it = open.find(depth);
        if (it == open.end()) return;
        it->second.last = last;
        done.push_back(it->second);
        open.erase(it);
    };
    for (int f = 1; f <= t.frameCount(); ++f) {
        for (const rt::FrameTag& tag : t.frames[f - 1].tags) {
            if (tag.op == rt::FrameTag::Op::Remove) close(tag.depth, f - 1);
            if (tag.op == rt::FrameTag::Op::Place) {
                // A place on a depth that is already in use ends the old span on the frame before.
                close(tag.depth, f - 1);
                open[tag.depth] = Span{tag.depth, tag.character, tag.name, f, 0, tag.props};
            }
        }
    }
    while (!open.empty()) close(open.begin()->first, t.frameCount());
    return done;
}

}  // namespace movie_tables
