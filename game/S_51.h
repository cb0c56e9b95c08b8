#pragma once

#include "runtime/MovieClip.h"

namespace game {

// The power bar: one frame per power value.
class S_51 : public rt::MovieClip {
public:
    S_51();
    std::string_view typeName() const override { return "S_51"; }
    const rt::Members& members() const override;

    void frame1();
};

}  // namespace game
