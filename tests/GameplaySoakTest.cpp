// A seeded random soak: many matches of random taps at random times (rapid repeats, "Reiniciar"
// in mid-flight, every button in every state), with the match's invariants checked after every
// frame tick and every press.
//
// The suite runs it at a modest size. For a long run set SHOOTOUT_SOAK_ACTIONS (and, to explore
// other games, SHOOTOUT_SOAK_SEED); README.md gives the command.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 10);
}

// What the match should hold, kept by watching the presses as the rules describe them.
struct Expected {
    bool started = false;  // a match has been set up
    double kicks = 0;
    double banked = 0;
};

struct Tally {
    int matchesFinished = 0;
    int kicksTaken = 0;
    int restarts = 0;
    int restartsInFlight = 0;
    int outcomes[3] = {};  // fuera, parado, gol
};

class Soak {
public:
    explicit Soak(std::uint64_t seed) : session_(seed), rng_(seed) {}

    void run(std::uint64_t actions) {
        session_.toStartScreen();
        check("at the start screen");
        for (std::uint64_t i = 0; i < actions && !::testing::Test::HasFatalFailure(); ++i) act();
    }

    const Tally& tally() const { return tally_; }

private:
    int roll(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }

    void act() {
        int dice = roll(0, 99);
        if (dice < 25)
            tapNamed("tirar");
        else if (dice < 50)
            tapNamed("prepararse");
        else if (dice < 50 + restless_)
            tapNamed("reiniciar");
        else if (dice < 58)
            tapNamed(roll(0, 1) ? "jugar" : "nuevo");
        else if (dice < 61)
            tapAt({roll(0, 320) * 1.0, roll(0, 480) * 1.0});
        else if (dice < 64)
            holdAndSlide();
        else if (dice < 68)
            rapidRepeat();
        else if (dice < 70 && restless_ > 0)
            shootAndRestartInFlight();
        else
            wait(roll(0, 48), roll(0, 41));
    }

    // The ball is struck on the kicker's frame 31 and flies until frame 41 or 42.
    void shootAndRestartInFlight() {
        tapNamed("tirar");
        wait(roll(30, 42), roll(0, 41));
        tapNamed("reiniciar");
    }

    // Each match, and each restart of one, gets its own temper: from never restarting (so that
    // matches get to the end) to restarting often (so that restarts land in every phase of a kick).
    void newTemper() {
        const int tempers[] = {0, 0, 1, 5};
        restless_ = tempers[roll(0, 3)];
    }

    void newMatch() {
        newTemper();
        expected_ = {true, 0, 0};
    }

    static constexpr const char* kButtons[] = {"tirar", "prepararse", "reiniciar", "jugar", "nuevo"};

    void tapNamed(const char* name) {
        if (!session_.present(name)) {
            tapAt({roll(0, 320) * 1.0, roll(0, 480) * 1.0});
            return;
        }
        tapAt(session_.centreOf(name));
    }

    void rapidRepeat() {
        const char* name = kButtons[roll(0, restless_ > 0 ? 4 : 1)];
        for (int n = roll(2, 5); n > 0; --n) tapNamed(name);
    }

    // The finger goes down on something, waits, and comes up wherever.
    void holdAndSlide() {
        down({roll(0, 320) * 1.0, roll(0, 480) * 1.0});
        wait(roll(0, 10), roll(0, 41));
        up({roll(0, 320) * 1.0, roll(0, 480) * 1.0});
    }

    void tapAt(rt::Point at) {
        down(at);
        up(at);
    }

    void down(rt::Point at) {
        pressedName_ = nameOf(session_.player().buttonAt(at));
        if (pressedName_ == "tirar") expectTirar();
        if (pressedName_ == "prepararse") expectPrepararse();
        session_.player().pointerDown(at);
        check("after a press on " + pressedName_);
    }

    void up(rt::Point at) {
        std::string under = nameOf(session_.player().buttonAt(at));
        bool click = !pressedName_.empty() && under == pressedName_;
        if (click && under == "reiniciar") expectReiniciar();
        if (click && under == "jugar") newMatch();
        session_.player().pointerUp(at);
        pressedName_.clear();
        check("after a release on " + under);
    }

    std::string nameOf(const rt::SimpleButton* button) {
        if (!button) return "";
        for (const char* name : kButtons)
            if (session_.root().childByName(name) == button) return name;
        return "other";
    }

    double rootField(const char* name) { return session_.rootField(name); }

    void expectTirar() {
        double state = rootField("hatirado");
        if ((state == 0 || state == 2) && rootField("tiroefectuado") < 10) {
            expected_.kicks += 1;
            ++tally_.kicksTaken;
        }
    }

    void expectPrepararse() {
        if (rootField("hatirado") != 1 || session_.kickerField("hatiradoanidado") != 2) return;
        expected_.banked += session_.kickerField("puntos");
        if (rootField("tiroefectuado") == 10) ++tally_.matchesFinished;
        std::string outcome = session_.label(session_.kicker());
        ++tally_.outcomes[outcome == "fuera" ? 0 : outcome == "parado" ? 1 : 2];
    }

    void expectReiniciar() {
        if (rootField("hatirado") != 1) return;
        ++tally_.restarts;
        if (session_.kicker().listenerCount(rt::EventType::EnterFrame) != 0) ++tally_.restartsInFlight;
        expected_.kicks = 0;
        expected_.banked = 0;
        newTemper();
    }

    void wait(int frames, int ms) {
        for (int f = 0; f < frames; ++f) {
            session_.frames(1);
            check("after a frame");
        }
        session_.ms(ms);
        check("between frames");
    }

    std::size_t listeners(const char* name, rt::EventType type) {
        rt::DisplayObject* object = session_.root().childByName(name);
        return object ? object->listenerCount(type) : 0;
    }

    void check(const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(session_.errors().empty()) << session_.errors().front();
        rt::MovieClip& root = session_.root();
        int screen = root.currentFrame();
        ASSERT_EQ(root.listenerCount(rt::EventType::EnterFrame), 0u);
        if (!expected_.started) {
            ASSERT_EQ(session_.player().runningTimers(), 0u);
            return;
        }
        double kicks = rootField("tiroefectuado");
        double score = rootField("puntuacion");
        ASSERT_GE(kicks, 0);
        ASSERT_LE(kicks, 10);
        ASSERT_EQ(kicks, expected_.kicks);
        ASSERT_GE(score, 0);
        ASSERT_LE(score, 100);
        ASSERT_EQ(score, expected_.banked);
        bool kickUnderWay = rootField("hatirado") == 1;
        std::size_t gaugeTimers = screen == 302 && !kickUnderWay ? 2 : 0;
        ASSERT_EQ(session_.player().runningTimers(), gaugeTimers);
        ASSERT_LE(listeners("jugar", rt::EventType::Click), 1u);
        ASSERT_LE(listeners("nuevo", rt::EventType::Click), 1u);
        if (screen != 302) return;
        ASSERT_EQ(listeners("tirar", rt::EventType::MouseDown), 1u);
        ASSERT_EQ(listeners("prepararse", rt::EventType::MouseDown), 1u);
        ASSERT_EQ(listeners("reiniciar", rt::EventType::Click), 1u);
        rt::MovieClip& kicker = session_.kicker();
        std::size_t flights = kicker.listenerCount(rt::EventType::EnterFrame);
        ASSERT_LE(flights, 1u);
        // A flight exists only between the strike and the frame it passes its target.
        if (kicker.currentFrame() < 31 || kicker.currentFrame() > 42) {
            ASSERT_EQ(flights, 0u);
        }
        ASSERT_EQ(session_.text("caja_tiros"), rt::toText(kicks));
        ASSERT_EQ(session_.text("caja_puntos"), rt::toText(score));
        if (kicker.currentFrame() >= 46) {
            ASSERT_EQ(session_.kickerField("hatiradoanidado"), 2);
            ASSERT_GE(session_.kickerField("puntos"), 0);
            ASSERT_LE(session_.kickerField("puntos"), 10);
        }
    }

    Session session_;
    std::mt19937_64 rng_;
    Expected expected_;
    Tally tally_;
    std::string pressedName_;
    int restless_ = 0;  // percent of actions that tap "Reiniciar"
};

TEST(GameplaySoak, RandomTapsKeepTheMatchConsistent) {
    const std::uint64_t seed = fromEnvironment("SHOOTOUT_SOAK_SEED", 20240601);
    const std::uint64_t actions = fromEnvironment("SHOOTOUT_SOAK_ACTIONS", 4000);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Soak soak(seed);
    soak.run(actions);
    const Tally& t = soak.tally();
    std::cout << "soak: seed " << seed << ", " << actions << " actions, " << t.kicksTaken << " kicks ("
              << t.outcomes[0] << " out, " << t.outcomes[1] << " saved, " << t.outcomes[2]
              << " goals closed), " << t.restarts << " restarts (" << t.restartsInFlight << " in flight), "
              << t.matchesFinished << " matches finished\n";
    // The soak must reach the states it is meant to shake.
    EXPECT_GT(t.kicksTaken, 0);
    EXPECT_GT(t.restarts, 0);
    EXPECT_GT(t.matchesFinished, 0);
}

}  // namespace
}  // namespace gameplay
