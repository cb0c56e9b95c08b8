#pragma once

#include "runtime/MovieClip.h"

namespace game {

// The aim arrow: one frame per aim value.
class S_52 : public rt::MovieClip {
public:
    S_52();
    std::string_view typeName() const override { return "S_52"; }
    const rt::Members& members() const override;

    void frame1();
};

}  // namespace game
