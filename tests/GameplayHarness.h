#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "runtime/MovieClip.h"
#include "runtime/Player.h"
#include "runtime/Random.h"
#include "runtime/SimpleButton.h"
#include "runtime/SoundOutput.h"
#include "runtime/TextField.h"

namespace gameplay {

// The game as the executable assembles it (app::Game over the embedded movie, shared by every
// session of the test run), played on a virtual clock. Taps go through the pointer, as a finger
// would; fields are read by name, as the headless driver reads them. Every script error is kept, so
// a test can insist there were none.
class Session {
public:
    explicit Session(std::uint64_t seed = 1);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    rt::Player& player() { return game_.player(); }
    rt::SeededRandom& random() { return game_.random(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const rt::RecordingSoundOutput& sounds() const { return sound_; }

    // --- getting around
    void toStartScreen();                  // plays the loading screen and the intro through to "inicio"
    void toPlayScreen();                   // the start screen, then "Jugar"
    void startMatchWithDraw(double draw);  // "Jugar" with the next Math.random fixed

    // --- the finger
    void tap(std::string_view button);            // down and up on the named root button
    void press(std::string_view button);          // down only
    void release(std::string_view button);        // up over the named button
    rt::Point centreOf(std::string_view button);  // a point on the stage that hits the button
    bool present(std::string_view button);

    // --- the clock
    void frames(int count) { player().advanceFrames(count); }
    void ms(std::int64_t count) { player().advance(count); }

    // --- the game's objects
    rt::MovieClip& root();
    rt::MovieClip& kicker();  // root.jugador
    rt::MovieClip& keeper();  // root.jugador.portero
    rt::MovieClip* ball();    // root.jugador.pelota, null when not placed
    rt::MovieClip& powerBar();
    rt::MovieClip& aimArrow();
    std::string text(std::string_view field);  // root.caja_puntos or root.caja_tiros
    double rootField(std::string_view name) { return root().get(name).toNumber(); }
    double kickerField(std::string_view name) { return kicker().get(name).toNumber(); }
    std::string label(rt::MovieClip& clip) { return clip.currentLabel().value_or(""); }

    // --- a kick of exactly this aim and power: the gauges are set one step short of them (the
    // strike takes one more step) and "Tirar" is pressed before any timer can move them
    void aimFor(int aim, int power);
    void shoot(int aim, int power);         // aimFor, then "Tirar"
    void shootAndWait(int aim, int power);  // shoot, then play to the outcome frame

    static constexpr int kTicksToOutcome = 44;  // "Tirar" to the kicker's frame 45

private:
    rt::SimpleButton& button(std::string_view name);

    rt::RecordingSoundOutput sound_;  // before the game, which keeps a reference to it
    app::Game game_;
    std::vector<std::string> errors_;
};

}  // namespace gameplay
