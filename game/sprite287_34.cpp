#include "game/sprite287_34.h"

namespace game {

const rt::Members& sprite287_34::members() const {
    static const rt::Members table{
        rt::child<&sprite287_34::pelota>("pelota"),
        rt::child<&sprite287_34::portero>("portero"),
        rt::child<&sprite287_34::ball>("ball"),
        rt::field<&sprite287_34::puntos>("puntos"),
        rt::field<&sprite287_34::hatiradoanidado>("hatiradoanidado"),
        rt::field<&sprite287_34::haparado>("haparado"),
        rt::field<&sprite287_34::angular>("angular"),
        rt::field<&sprite287_34::potencia>("potencia"),
        rt::field<&sprite287_34::finalx>("finalx"),
        rt::field<&sprite287_34::finaly>("finaly"),
        rt::field<&sprite287_34::velocidadx>("velocidadx"),
        rt::field<&sprite287_34::velocidady>("velocidady"),
    };
    return table;
}

}  // namespace game
