#pragma once

#include "runtime/MovieClip.h"

namespace game {

// The tagline under the intro logo: fades in once, then repeats its shine.
class S_22 : public rt::MovieClip {
public:
    S_22();
    std::string_view typeName() const override { return "S_22"; }
    const rt::Members& members() const override;

    void frame125();
};

}  // namespace game
