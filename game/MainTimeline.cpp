#include "game/MainTimeline.h"

#include <cmath>

#include "runtime/Stage.h"

namespace game {

MainTimeline::MainTimeline() {
    addFrameScript({
        {0, [this] { frame1(); }},
        {137, [this] { frame138(); }},
        {300, [this] { frame301(); }},
        {301, [this] { frame302(); }},
        {302, [this] { frame303(); }},
    });
}

const rt::Members& MainTimeline::members() const {
    static const rt::Members table{
        rt::child<&MainTimeline::nuevo>("nuevo"),
        rt::child<&MainTimeline::reiniciar>("reiniciar"),
        rt::child<&MainTimeline::jugar>("jugar"),
        rt::child<&MainTimeline::caja_puntos>("caja_puntos"),
        rt::child<&MainTimeline::iconoangulo>("iconoangulo"),
        rt::child<&MainTimeline::jugador>("jugador"),
        rt::child<&MainTimeline::iconopotencia>("iconopotencia"),
        rt::child<&MainTimeline::prepararse>("prepararse"),
        rt::child<&MainTimeline::tirar>("tirar"),
        rt::child<&MainTimeline::caja_tiros>("caja_tiros"),
        rt::field<&MainTimeline::aleatorio>("aleatorio"),
        rt::field<&MainTimeline::potencia>("potencia"),
        rt::field<&MainTimeline::angulo>("angulo"),
        rt::field<&MainTimeline::intervalo1>("intervalo1"),
        rt::field<&MainTimeline::intervalo2>("intervalo2"),
        rt::field<&MainTimeline::variacion>("variacion"),
        rt::field<&MainTimeline::puntuacion>("puntuacion"),
        rt::field<&MainTimeline::tiroefectuado>("tiroefectuado"),
        rt::field<&MainTimeline::hatirado>("hatirado"),
        rt::method<&MainTimeline::loading>("loading"),
        rt::method<&MainTimeline::nuevojuego>("nuevojuego"),
        rt::method<&MainTimeline::calculopotencia>("calculopotencia"),
        rt::method<&MainTimeline::calculoangulo>("calculoangulo"),
        rt::method<&MainTimeline::reiniciador>("reiniciador"),
        rt::method<&MainTimeline::movertirar>("movertirar"),
        rt::method<&MainTimeline::moverpreparar>("moverpreparar"),
        rt::method<&MainTimeline::nuevapartida>("nuevapartida"),
        rt::method<&MainTimeline::frame1>("frame1"),
        rt::method<&MainTimeline::frame138>("frame138"),
        rt::method<&MainTimeline::frame301>("frame301"),
        rt::method<&MainTimeline::frame302>("frame302"),
        rt::method<&MainTimeline::frame303>("frame303"),
    };
    return table;
}

// The loading screen waits here until the whole movie is in.
void MainTimeline::frame1() {
    stop();
    addEventListener<&MainTimeline::loading>(rt::EventType::EnterFrame);
}

void MainTimeline::loading() {
    // The stage's load progress, not this clip's own: the counts are read through the stage.
    rt::Stage* onStage = stage();
    if (!onStage) throw rt::ScriptError("the main timeline is not on the stage");
    std::uint32_t loaded = onStage->loaderInfo().bytesLoaded;
    std::uint32_t total = onStage->loaderInfo().bytesTotal;
    if (loaded < total) return;
    removeEventListener<&MainTimeline::loading>(rt::EventType::EnterFrame);
    play();
}

void MainTimeline::frame138() {}

void MainTimeline::frame301() {
    stop();
    jugar->addEventListener(rt::EventType::Click, bind<&MainTimeline::nuevojuego>());
}

void MainTimeline::nuevojuego() { gotoAndPlay("jugar"); }

// A new match: the gauges start from a random bucket, every counter from zero.
void MainTimeline::frame302() {
    stop();
    // Each of the ten buckets equally likely; the same bucket gives the power and the aim.
    double draw = mathRandom() * 10;
    aleatorio = draw < 1 ? 1.0 : draw >= 9 ? 10.0 : std::floor(draw) + 1;
    potencia = aleatorio * 10;
    angulo = aleatorio;
    puntuacion = 0;
    variacion = 1;
    startGauges();
    tiroefectuado = 0;
    showKicks();
    showScore();
    hatirado = 0;
    reiniciar->addEventListener(rt::EventType::Click, bind<&MainTimeline::reiniciador>());
    tirar->addEventListener(rt::EventType::MouseDown, bind<&MainTimeline::movertirar>());
    prepararse->addEventListener(rt::EventType::MouseDown, bind<&MainTimeline::moverpreparar>());
}

void MainTimeline::startGauges() {
    intervalo1 = setInterval<&MainTimeline::calculopotencia>(10);
    intervalo2 = setInterval<&MainTimeline::calculoangulo>(100);
}

void MainTimeline::showKicks() { caja_tiros->setText(rt::toText(tiroefectuado)); }
void MainTimeline::showScore() { caja_puntos->setText(rt::toText(puntuacion)); }

// One step of the power bar: up to 100, then round again from 2.
rt::Value MainTimeline::calculopotencia() {
    if (potencia > 99) potencia = 1;
    potencia = potencia + 1;
    iconopotencia->gotoAndStop(potencia);
    return potencia;
}

// One step of the aim arrow; it turns in the step that starts at either end.
rt::Value MainTimeline::calculoangulo() {
    if (angulo > 16) {
        variacion = -1;
        angulo = 17;
    }
    if (angulo < 2) {
        variacion = 1;
        angulo = 1;
    }
    angulo = angulo + variacion;
    iconoangulo->gotoAndStop(angulo);
    return angulo;
}

// "Tirar": freezes the gauges and starts the kick, unless one is still open or the ten are taken.
void MainTimeline::movertirar() {
    if (!(hatirado == 0 || hatirado == 2)) return;
    if (!(tiroefectuado < 10)) return;
    hatirado = 1;
    clearInterval(intervalo1);
    clearInterval(intervalo2);
    jugador->gotoAndPlay(1);
    tiroefectuado = tiroefectuado + 1;
    showKicks();
}

// "Prepararse": closes a kick once the kicker shows its outcome.
void MainTimeline::moverpreparar() {
    if (!(hatirado == 1)) return;
    hatirado = jugador->get("hatiradoanidado");
    if (!(hatirado == 2)) return;
    if (tiroefectuado < 10) {
        // The score is banked before the kicker's reset clears its points.
        bankKick();
        jugador->gotoAndStop(1);
        startGauges();
    }
    if (tiroefectuado == 10) {
        bankKick();
        gotoAndStop("final");
        // The tenth "Tirar" already stopped them; the match is over either way.
        clearInterval(intervalo1);
        clearInterval(intervalo2);
    }
}

void MainTimeline::bankKick() {
    puntuacion = puntuacion + jugador->get("puntos");
    showScore();
}

// "Reiniciar": between "Tirar" and "Prepararse" it throws the match away; the gauges go on from
// where they stand.
void MainTimeline::reiniciador() {
    if (!(hatirado == 1)) return;
    jugador->gotoAndStop(1);
    startGauges();
    tiroefectuado = 0;
    puntuacion = 0;
    hatirado = 0;
    showKicks();
    showScore();
}

void MainTimeline::frame303() {
    stop();
    nuevo->addEventListener(rt::EventType::Click, bind<&MainTimeline::nuevapartida>());
    caja_puntos->setText(rt::toText(puntuacion));
}

void MainTimeline::nuevapartida() { gotoAndPlay("inicio"); }

}  // namespace game
