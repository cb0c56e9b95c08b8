#include "game/MainTimeline.h"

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
    std::uint32_t loaded = stage()->loaderInfo().bytesLoaded;
    std::uint32_t total = stage()->loaderInfo().bytesTotal;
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

// The match set-up comes with the gameplay; until then the play screen just holds.
void MainTimeline::frame302() { stop(); }

void MainTimeline::frame303() {
    stop();
    nuevo->addEventListener(rt::EventType::Click, bind<&MainTimeline::nuevapartida>());
    caja_puntos->setText(rt::toText(puntuacion));
}

void MainTimeline::nuevapartida() { gotoAndPlay("inicio"); }

}  // namespace game
