#include "game/S_52.h"

namespace game {

S_52::S_52() {
    addFrameScript({{0, [this] { frame1(); }}});
}

const rt::Members& S_52::members() const {
    static const rt::Members table{rt::method<&S_52::frame1>("frame1")};
    return table;
}

// The gauge rests here until the first step sends it to the frame of its value.
void S_52::frame1() { stop(); }

}  // namespace game
