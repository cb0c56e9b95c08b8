#pragma once

#include "runtime/MovieClip.h"
#include "runtime/Ref.h"

namespace game {

// The kick scene: the kicker's run-up, the ball and the goalkeeper, and the state of one kick.
class sprite287_34 : public rt::MovieClip {
public:
    rt::Ref<rt::MovieClip> pelota;
    rt::Ref<rt::MovieClip> portero;
    rt::Ref<rt::MovieClip> ball;

    rt::Value puntos;
    rt::Value hatiradoanidado;
    rt::Value haparado;
    rt::Value angular;
    rt::Value potencia;
    double finalx = rt::Value().toNumber();
    double finaly = rt::Value().toNumber();
    double velocidadx = rt::Value().toNumber();
    double velocidady = rt::Value().toNumber();

    std::string_view typeName() const override { return "sprite287_34"; }
    const rt::Members& members() const override;
};

}  // namespace game
