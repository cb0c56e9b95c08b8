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

    sprite287_34();
    std::string_view typeName() const override { return "sprite287_34"; }
    const rt::Members& members() const override;

    // The ball's flight, once per frame from the strike until the ball passes its target's height.
    void control();

    void frame1();
    void frame2();
    void frame31();
    void frame32();
    void frame45();
    void frame46();
    void frame47();
    void frame48();

private:
    void aimAtTarget();
    void stepBall();
    void decideSideKicks();
};

}  // namespace game
