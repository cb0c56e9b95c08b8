#pragma once

#include "runtime/MovieClip.h"
#include "runtime/Ref.h"
#include "runtime/SimpleButton.h"
#include "runtime/TextField.h"

namespace game {

// The root timeline: loading screen, intro, start screen, play screen with the gauges, the kick
// controls and the score, and the final screen.
class MainTimeline : public rt::MovieClip {
public:
    // Child references, filled by the player from the instances the timeline places.
    rt::Ref<rt::SimpleButton> nuevo;
    rt::Ref<rt::SimpleButton> reiniciar;
    rt::Ref<rt::SimpleButton> jugar;
    rt::Ref<rt::TextField> caja_puntos;
    rt::Ref<rt::MovieClip> iconoangulo;
    rt::Ref<rt::MovieClip> jugador;
    rt::Ref<rt::MovieClip> iconopotencia;
    rt::Ref<rt::SimpleButton> prepararse;
    rt::Ref<rt::SimpleButton> tirar;
    rt::Ref<rt::TextField> caja_tiros;

    rt::Value aleatorio;
    rt::Value potencia;
    rt::Value angulo;
    rt::Value intervalo1;
    rt::Value intervalo2;
    rt::Value variacion;
    rt::Value puntuacion;
    rt::Value tiroefectuado;
    rt::Value hatirado;

    MainTimeline();
    std::string_view typeName() const override { return "MainTimeline"; }
    const rt::Members& members() const override;

    // Listeners and gauge steps, in the order the class declares them.
    void loading();
    void nuevojuego();
    rt::Value calculopotencia();
    rt::Value calculoangulo();
    void reiniciador();
    void movertirar();
    void moverpreparar();
    void nuevapartida();

    // Frame scripts.
    void frame1();
    void frame138();
    void frame301();
    void frame302();
    void frame303();

private:
    void startGauges();
    void showKicks();
    void showScore();
    void bankKick();
};

}  // namespace game
