// Entering the play screen sets up a match: a random start for both gauges, zeroed counters, two
// gauge timers and the three kick buttons wired.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

// The largest Math.random whose tenfold stays below the whole number w.
double justBelow(int w) {
    double draw = w / 10.0;
    while (draw * 10 >= w) draw = std::nextafter(draw, 0.0);
    return draw;
}

struct BucketCase {
    const char* what;
    double random;  // Math.random; the set-up draws ten times that
    int bucket;
    int firstPower;  // what the bar shows after its first step
    int firstAim;
};

const BucketCase kBuckets[] = {
    {"draw 0", 0.0, 1, 11, 2},
    {"draw just under 1", justBelow(1), 1, 11, 2},
    {"draw exactly 3", 0.3, 4, 41, 5},
    {"draw exactly 9", 0.9, 10, 2, 11},
    {"draw just under 10", std::nextafter(1.0, 0.0), 10, 2, 11},
};

TEST(GameplaySetup, StartBucketFollowsTheDraw) {
    for (const BucketCase& c : kBuckets) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.random, 1.0);
        Session s;
        s.startMatchWithDraw(c.random);
        EXPECT_EQ(s.root().currentFrame(), 302);
        EXPECT_EQ(s.rootField("aleatorio"), c.bucket);
        EXPECT_EQ(s.rootField("potencia"), 10 * c.bucket);
        EXPECT_EQ(s.rootField("angulo"), c.bucket);
        EXPECT_EQ(s.rootField("variacion"), 1);
        // Until their first step both gauges rest on frame 1, whatever their fields hold.
        EXPECT_EQ(s.powerBar().currentFrame(), 1);
        EXPECT_EQ(s.aimArrow().currentFrame(), 1);
        // The power timer is faster than a frame, so it steps between frames: 10 ms after the
        // set-up. The aim's first step comes with the first frame 100 ms or more after it.
        s.ms(10);
        EXPECT_EQ(s.powerBar().currentFrame(), c.firstPower);
        for (int ms = 10; ms < 200 && s.aimArrow().currentFrame() == 1; ++ms) s.ms(1);
        EXPECT_EQ(s.aimArrow().currentFrame(), c.firstAim);
        EXPECT_EQ(s.rootField("angulo"), c.firstAim);
        EXPECT_TRUE(s.errors().empty());
    }
}

TEST(GameplaySetup, DrawsAroundTheBucketEdgesLandOnTheRightSide) {
    // A whole-number draw w belongs to bucket w + 1; just below it still to bucket w.
    for (int w = 1; w <= 9; ++w) {
        SCOPED_TRACE(w);
        Session exact;
        exact.startMatchWithDraw(w / 10.0);
        ASSERT_EQ(w / 10.0 * 10, w) << "the draw must be exactly whole for this case";
        EXPECT_EQ(exact.rootField("aleatorio"), w + 1);
        Session below;
        below.startMatchWithDraw(justBelow(w));
        EXPECT_EQ(below.rootField("aleatorio"), w);
    }
}

TEST(GameplaySetup, CountersStartAtZeroAndBothGaugesRun) {
    Session s;
    s.toStartScreen();
    EXPECT_EQ(s.player().runningTimers(), 0u);
    EXPECT_TRUE(s.root().get("hatirado").isUndefined());
    s.toPlayScreen();
    EXPECT_EQ(s.root().currentFrame(), 302);
    EXPECT_FALSE(s.root().isPlaying());
    EXPECT_EQ(s.rootField("puntuacion"), 0);
    EXPECT_EQ(s.rootField("tiroefectuado"), 0);
    EXPECT_EQ(s.rootField("hatirado"), 0);
    EXPECT_EQ(s.text("caja_tiros"), "0");
    EXPECT_EQ(s.text("caja_puntos"), "0");
    EXPECT_EQ(s.player().runningTimers(), 2u);
    EXPECT_NE(s.rootField("intervalo1"), s.rootField("intervalo2"));
    // The timers belong to the gauges: a second of play moves both.
    double power = s.rootField("potencia");
    double aim = s.rootField("angulo");
    s.ms(1000);
    EXPECT_NE(s.rootField("potencia"), power);
    EXPECT_NE(s.rootField("angulo"), aim);
    EXPECT_EQ(s.root().currentFrame(), 302);
    EXPECT_TRUE(s.errors().empty());
}

TEST(GameplaySetup, EachKickButtonHasItsOneListener) {
    Session s;
    s.toPlayScreen();
    auto listeners = [&](std::string_view name, rt::EventType type) {
        return s.root().childByName(name)->listenerCount(type);
    };
    EXPECT_EQ(listeners("tirar", rt::EventType::MouseDown), 1u);
    EXPECT_EQ(listeners("prepararse", rt::EventType::MouseDown), 1u);
    EXPECT_EQ(listeners("reiniciar", rt::EventType::Click), 1u);
    EXPECT_EQ(listeners("tirar", rt::EventType::Click), 0u);
    EXPECT_EQ(listeners("reiniciar", rt::EventType::MouseDown), 0u);
}

TEST(GameplaySetup, TheTenBucketsComeUpAlike) {
    // Over many matches with a seeded generator every bucket turns up about a tenth of the time.
    constexpr int kMatches = 200;
    int seen[11] = {};
    rt::SeededRandom draws(7);
    for (int i = 0; i < kMatches; ++i) {
        Session s;
        s.startMatchWithDraw(draws.next());
        int bucket = static_cast<int>(s.rootField("aleatorio"));
        ASSERT_GE(bucket, 1);
        ASSERT_LE(bucket, 10);
        ++seen[bucket];
    }
    for (int b = 1; b <= 10; ++b) {
        EXPECT_GT(seen[b], kMatches / 10 / 2) << "bucket " << b;
        EXPECT_LT(seen[b], kMatches / 10 * 2) << "bucket " << b;
    }
}

}  // namespace
}  // namespace gameplay
