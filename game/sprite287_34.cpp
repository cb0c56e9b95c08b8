#include "game/sprite287_34.h"

#include <array>
#include <string_view>

#include "runtime/ScriptError.h"

namespace game {

namespace {

// Power bands of a kick: low is struck along the ground, middle at the goalkeeper's height, over
// flies above the bar. Both limits of the middle band belong to it.
enum class Band { Low, Middle, Over };

bool inBand(rt::Value power, Band band) {
    switch (band) {
        case Band::Low:
            return power < 70;
        case Band::Middle:
            return power >= 70 && power <= 95;
        case Band::Over:
            return power > 95;
    }
    return false;
}

// One row of the ball's target table: where the ball goes and which way the goalkeeper dives.
struct Target {
    int aim;
    Band band;
    double x;
    double y;
    std::string_view keeper;
};

constexpr double kLowY = -27;
constexpr double kMiddleY = -124;
constexpr double kOverY = -225;

// Every row is tested on every run, in this order; for an aim of 1 to 17 exactly one matches.
constexpr std::array<Target, 51> kTargets{{
    {1, Band::Low, -28, kLowY, "fuera"},
    {2, Band::Low, -28, kLowY, "fuera"},
    {1, Band::Middle, -28, kMiddleY, "fuera"},
    {2, Band::Middle, -28, kMiddleY, "fuera"},
    {1, Band::Over, -28, kOverY, "fuera"},
    {2, Band::Over, -28, kOverY, "fuera"},
    {3, Band::Low, 17, kLowY, "paradaizqb"},
    {3, Band::Middle, 17, kMiddleY, "paradaizqm"},
    {3, Band::Over, 17, kOverY, "fuera"},
    {4, Band::Low, 24, kLowY, "paradaizqb"},
    {4, Band::Middle, 24, kMiddleY, "paradaizqm"},
    {4, Band::Over, 24, kOverY, "fuera"},
    {5, Band::Low, 31, kLowY, "paradaizqb"},
    {5, Band::Middle, 31, kMiddleY, "paradaizqm"},
    {5, Band::Over, 31, kOverY, "fuera"},
    {6, Band::Low, 38, kLowY, "paradaizqb"},
    {6, Band::Middle, 38, kMiddleY, "paradaizqm"},
    {6, Band::Over, 38, kOverY, "fuera"},
    {7, Band::Low, 45, kLowY, "paradaizqb"},
    {7, Band::Middle, 45, kMiddleY, "paradaizqm"},
    {7, Band::Over, 45, kOverY, "fuera"},
    {8, Band::Low, 71, kLowY, "paradacenb"},
    {9, Band::Low, 71, kLowY, "paradacenb"},
    {10, Band::Low, 71, kLowY, "paradacenb"},
    {8, Band::Middle, 71, kMiddleY, "paradacenm"},
    {9, Band::Middle, 71, kMiddleY, "paradacenm"},
    {10, Band::Middle, 71, kMiddleY, "paradacenm"},
    {8, Band::Over, 71, kOverY, "fuera"},
    {9, Band::Over, 71, kOverY, "fuera"},
    {10, Band::Over, 71, kOverY, "fuera"},
    {11, Band::Low, 107, kLowY, "paradaderb"},
    {11, Band::Middle, 107, kMiddleY, "paradaderm"},
    {11, Band::Over, 107, kOverY, "fuera"},
    {12, Band::Low, 114, kLowY, "paradaderb"},
    {12, Band::Middle, 114, kMiddleY, "paradaderm"},
    {12, Band::Over, 114, kOverY, "fuera"},
    {13, Band::Low, 121, kLowY, "paradaderb"},
    {13, Band::Middle, 121, kMiddleY, "paradaderm"},
    {13, Band::Over, 121, kOverY, "fuera"},
    {14, Band::Low, 128, kLowY, "paradaderb"},
    {14, Band::Middle, 128, kMiddleY, "paradaderm"},
    {14, Band::Over, 128, kOverY, "fuera"},
    {15, Band::Low, 135, kLowY, "paradaderb"},
    {15, Band::Middle, 135, kMiddleY, "paradaderm"},
    {15, Band::Over, 135, kOverY, "fuera"},
    {16, Band::Low, 170, kLowY, "fuera"},
    {17, Band::Low, 170, kLowY, "fuera"},
    {16, Band::Middle, 170, kMiddleY, "fuera"},
    {17, Band::Middle, 170, kMiddleY, "fuera"},
    {16, Band::Over, 170, kOverY, "fuera"},
    {17, Band::Over, 170, kOverY, "fuera"},
}};

// The ball's steps are measured from the spot, a point right of where frame 31 puts it.
constexpr double kStepOriginX = 75;
constexpr double kStepOriginY = 129;
constexpr double kStepsToTarget = 10;
constexpr double kFlightScale = 0.5;

// How far to a side the goalkeeper still reaches: up to this power a kick at that aim is saved.
struct SaveLimit {
    int aim;
    int power;
};

constexpr std::array<SaveLimit, 10> kSaveLimits{{
    {3, 45},
    {4, 55},
    {5, 65},
    {6, 75},
    {7, 85},
    {11, 85},
    {12, 75},
    {13, 65},
    {14, 55},
    {15, 45},
}};

// A side aim's result: saved up to `save`, a goal of `lowPoints` up to `middle`, of `highPoints` up
// to 95; the two sides mirror each other.
struct SideResult {
    int aim;
    int save;
    int middle;
    int lowPoints;
    int highPoints;
};

constexpr std::array<SideResult, 10> kSideResults{{
    {3, 45, 70, 7, 8},
    {4, 55, 75, 4, 6},
    {5, 65, 80, 1, 2},
    {6, 75, 85, 3, 5},
    {7, 85, 90, 9, 10},
    {11, 85, 90, 9, 10},
    {12, 75, 85, 3, 5},
    {13, 65, 80, 1, 2},
    {14, 55, 75, 4, 6},
    {15, 45, 70, 7, 8},
}};

constexpr int kHighestOnTarget = 95;

rt::MovieClip& mainTimelineOf(const rt::DisplayObject& clip) {
    if (rt::MovieClip* main = clip.root()) return *main;
    throw rt::ScriptError("the kicker clip is not on the stage, so it has no main timeline to ask");
}

}  // namespace

sprite287_34::sprite287_34() {
    addFrameScript({
        {0, [this] { frame1(); }},
        {1, [this] { frame2(); }},
        {30, [this] { frame31(); }},
        {31, [this] { frame32(); }},
        {44, [this] { frame45(); }},
        {45, [this] { frame46(); }},
        {46, [this] { frame47(); }},
        {47, [this] { frame48(); }},
    });
}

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
        rt::method<&sprite287_34::control>("control"),
        rt::method<&sprite287_34::frame1>("frame1"),
        rt::method<&sprite287_34::frame2>("frame2"),
        rt::method<&sprite287_34::frame31>("frame31"),
        rt::method<&sprite287_34::frame32>("frame32"),
        rt::method<&sprite287_34::frame45>("frame45"),
        rt::method<&sprite287_34::frame46>("frame46"),
        rt::method<&sprite287_34::frame47>("frame47"),
        rt::method<&sprite287_34::frame48>("frame48"),
    };
    return table;
}

void sprite287_34::control() {
    aimAtTarget();
    velocidadx = (finalx - kStepOriginX) / kStepsToTarget;
    velocidady = (finaly - kStepOriginY) / kStepsToTarget;
    stepBall();
}

// The goalkeeper is sent again on every run, so it holds the first pose of its dive until the
// flight ends and only then plays the dive on.
void sprite287_34::aimAtTarget() {
    for (const Target& row : kTargets) {
        if (angular == row.aim && inBand(potencia, row.band)) {
            finalx = row.x;
            finaly = row.y;
            portero->gotoAndPlay(row.keeper);
        }
    }
}

void sprite287_34::stepBall() {
    pelota->setX(pelota->x() + velocidadx);
    pelota->setY(pelota->y() + velocidady);
    pelota->setScaleX(kFlightScale);
    pelota->setScaleY(kFlightScale);
    // Still level with the target is not past it: the flight goes on one more frame.
    if (pelota->y() < finaly) removeEventListener<&sprite287_34::control>(rt::EventType::EnterFrame);
}

// The kicker at rest, ready for the next kick.
void sprite287_34::frame1() {
    // A kick broken off by "Reiniciar" leaves no flight behind: without its ball the old flight
    // would keep holding the goalkeeper in its dive.
    removeEventListener<&sprite287_34::control>(rt::EventType::EnterFrame);
    stop();
    puntos = 0;
    hatiradoanidado = 1;
    portero->gotoAndStop("quieto");
    haparado = 0;
}

void sprite287_34::frame2() { portero->gotoAndPlay("moviendose"); }

// The strike: aim and power are one gauge step past what the player froze, aim first.
void sprite287_34::frame31() {
    angular = 0;
    angular = mainTimelineOf(*this).call("calculoangulo");
    potencia = 0;
    potencia = mainTimelineOf(*this).call("calculopotencia");
    finalx = 0;
    finaly = 0;
    velocidadx = 0;
    velocidady = 0;
    pelota->setX(74);
    pelota->setY(129);
    addEventListener<&sprite287_34::control>(rt::EventType::EnterFrame);
}

// Decided while the ball is still in the air, so that the goalkeeper's side dive knows in time
// whether it ends in a save.
void sprite287_34::frame32() {
    for (const SaveLimit& row : kSaveLimits)
        if (angular == row.aim && potencia <= row.power) haparado = 1;
}

// The outcome of the kick, and a goal's points.
void sprite287_34::frame45() {
    stop();
    if (angular == 1 || angular == 2 || angular == 16 || angular == 17) gotoAndStop("fuera");
    if (potencia > kHighestOnTarget) gotoAndStop("fuera");
    if (potencia <= kHighestOnTarget && (angular == 8 || angular == 9 || angular == 10))
        gotoAndStop("parado");
    decideSideKicks();
}

void sprite287_34::decideSideKicks() {
    for (const SideResult& row : kSideResults) {
        if (!(angular == row.aim)) continue;
        if (potencia <= row.save) {
            gotoAndStop("parado");
            haparado = 1;
        } else if (potencia <= row.middle) {
            gotoAndStop("gol");
            puntos = puntos + row.lowPoints;
        } else if (potencia <= kHighestOnTarget) {
            gotoAndStop("gol");
            puntos = puntos + row.highPoints;
        }
    }
}

void sprite287_34::frame46() {
    stop();
    hatiradoanidado = 2;
}

void sprite287_34::frame47() {
    stop();
    hatiradoanidado = 2;
    haparado = 1;
}

void sprite287_34::frame48() {
    stop();
    hatiradoanidado = 2;
}

}  // namespace game
