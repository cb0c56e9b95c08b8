#pragma once

#include "runtime/MovieClip.h"

namespace game {

// The goalkeeper: its labels are its states; other clips choose the state. Its own scripts only end
// each animation, loop the sway and break off a side dive that is not a save.
class sprite498_35 : public rt::MovieClip {
public:
    sprite498_35();
    std::string_view typeName() const override { return "sprite498_35"; }
    const rt::Members& members() const override;

    void frame1();
    void frame40();
    void frame45();
    void frame47();
    void frame50();
    void frame51();
    void frame60();
    void frame71();
    void frame83();
    void frame88();
    void frame90();
    void frame93();
    void frame94();

private:
    void checkDive();
};

}  // namespace game
