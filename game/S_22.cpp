#include "game/S_22.h"

namespace game {

S_22::S_22() { addFrameScript({{124, [this] { frame125(); }}}); }

const rt::Members& S_22::members() const {
    static const rt::Members table{rt::method<&S_22::frame125>("frame125")};
    return table;
}

// Back to the start of the shine; the fade-in is not shown again.
void S_22::frame125() { gotoAndPlay(76); }

}  // namespace game
