#pragma once

#include "runtime/MovieClip.h"

namespace game {

// The goalkeeper: its labels are its states; other clips choose the state.
class sprite498_35 : public rt::MovieClip {
public:
    std::string_view typeName() const override { return "sprite498_35"; }
};

}  // namespace game
