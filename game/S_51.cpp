#include "game/S_51.h"

namespace game {

S_51::S_51() {
    addFrameScript({{0, [this] { frame1(); }}});
}

const rt::Members& S_51::members() const {
    static const rt::Members table{rt::method<&S_51::frame1>("frame1")};
    return table;
}

// The gauge rests here until the first step sends it to the frame of its value.
void S_51::frame1() { stop(); }

}  // namespace game
