/*
 * Drives the game headlessly for the gameplay tests. Construction builds the game over the
 * embedded movie with the given seed and the recording sound output, collects every player error
 * into `errors_`, and starts the game. Screen helpers play frames until the start screen is on
 * frame 301, then tap "jugar". Each tap finds a root button, takes the middle of its bounds on the
 * stage and insists that the player's hit test returns that same button. Clip accessors find named
 * children under the root or the kicker and throw when they are missing; `ball` alone returns
 * null.
 */
#include "tests/GameplayHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/EmbeddedMovie.h"

namespace gameplay {

// `sound_` is declared before `game_` in the class, so it already exists when its reference is
// handed over here.
Session::Session(std::uint64_t seed) : game_(testing_support::embeddedMovie(), seed, sound_) {
    // The reporter is installed before `start`, so errors raised while starting are kept as well.
    player().setErrorReporter([this](const std::string& message) { errors_.push_back(message); });
    game_.start();
}

void Session::toStartScreen() {
    // The loading screen passes at its first check and the intro runs on by itself to frame 301.
    for (int i = 0; i < 400 && root().currentFrame() != 301; ++i) frames(1);
    if (root().currentFrame() != 301) throw std::runtime_error("the start screen never came");
}

void Session::toPlayScreen() {
    // Goes through the start screen only when the root is not already on frame 301.
    if (root().currentFrame() != 301) toStartScreen();
    tap("jugar");
}

void Session::startMatchWithDraw(double draw) {
    // The draw is queued before "jugar" is tapped, so it is already waiting when the match starts.
    random().queue({draw});
    toPlayScreen();
}

rt::SimpleButton& Session::button(std::string_view name) {
    // A child that exists but is not a `SimpleButton` also throws.
    auto* found = dynamic_cast<rt::SimpleButton*>(root().childByName(name));
    if (!found) throw std::runtime_error("no button " + std::string(name) + " on this screen");
    return *found;
}

bool Session::present(std::string_view name) { return root().childByName(name) != nullptr; }

rt::Point Session::centreOf(std::string_view name) {
    rt::SimpleButton& target = button(name);
    // The middle of what the button draws; every button of the game is hit there.
    std::optional<rt::Rect> box = target.localBounds();
    // A button without bounds is hit at its own origin.
    rt::Point local =
        box ? rt::Point{(box->xMin + box->xMax) / 2, (box->yMin + box->yMax) / 2} : rt::Point{0, 0};
    rt::Point at = target.concatenatedMatrix().apply(local);
    // Something else covering the middle makes the tap throw instead of pressing the wrong object.
    if (player().buttonAt(at) != &target)
        throw std::runtime_error("the middle of " + std::string(name) + " does not hit it");
    return at;
}

void Session::tap(std::string_view name) {
    rt::Point at = centreOf(name);
    player().pointerDown(at);
    player().pointerUp(at);
}

void Session::press(std::string_view name) { player().pointerDown(centreOf(name)); }
void Session::release(std::string_view name) { player().pointerUp(centreOf(name)); }

rt::MovieClip& Session::root() {
    if (!player().root()) throw std::runtime_error("no main timeline");
    return *player().root();
}

namespace {

rt::MovieClip& clipNamed(rt::MovieClip& parent, std::string_view name) {
    auto* clip = dynamic_cast<rt::MovieClip*>(parent.childByName(name));
    if (!clip) throw std::runtime_error("no clip " + std::string(name));
    return *clip;
}

}  // namespace

rt::MovieClip& Session::kicker() { return clipNamed(root(), "jugador"); }
rt::MovieClip& Session::keeper() { return clipNamed(kicker(), "portero"); }
rt::MovieClip* Session::ball() { return dynamic_cast<rt::MovieClip*>(kicker().childByName("pelota")); }
rt::MovieClip& Session::powerBar() { return clipNamed(root(), "iconopotencia"); }
rt::MovieClip& Session::aimArrow() { return clipNamed(root(), "iconoangulo"); }

std::string Session::text(std::string_view field) {
    auto* box = dynamic_cast<rt::TextField*>(root().childByName(field));
    if (!box) throw std::runtime_error("no text field " + std::string(field));
    return box->text();
}

void Session::aimFor(int aim, int power) {
    // From the far left end the arrow turns and steps to 2, so aim 1 is reached coming down from 2.
    if (aim == 1) {
        root().set("angulo", 2);
        root().set("variacion", -1);
    } else {
        root().set("angulo", aim - 1);
        root().set("variacion", 1);
    }
    // The bar goes round from 100 to 2.
    root().set("potencia", power == 2 ? 100 : power - 1);
}

void Session::shoot(int aim, int power) {
    aimFor(aim, power);
    tap("tirar");
}

void Session::shootAndWait(int aim, int power) {
    shoot(aim, power);
    frames(kTicksToOutcome);
}

}  // namespace gameplay
