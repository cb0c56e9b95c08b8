/*
 * Checks how a fixed 320 × 480 stage is fitted into a window. Letterbox picks one scale for both
 * axes and centres the scaled picture in pixels, leaving bars on the spare sides. It maps window
 * points back to stage points, converting them to pixels first when points and pixels differ.
 * initialWindowSize chooses a starting window from an optional scale and the screen's bounds, and
 * drawnPicture caps the longest side of the picture actually drawn.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Letterbox.h"

namespace {

using app::Letterbox;
using app::PixelRect;
using app::WindowSize;

constexpr double kStageWidth = 320;
constexpr double kStageHeight = 480;

// Passes the same size as window points and as pixels, so one point is one pixel and toStage only
// undoes the offset and the scale.
Letterbox window(int width, int height) {
    return Letterbox(kStageWidth, kStageHeight, width, height, width, height);
}

void expectPoint(rt::Point actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

bool onStage(rt::Point p) { return p.x >= 0 && p.x <= kStageWidth && p.y >= 0 && p.y <= kStageHeight; }

TEST(Letterbox, AWindowOfTheStagesAspectIsFilledWithNoBars) {
    // 640/320 and 960/480 are both 2, so nothing is left for bars and toStage halves each
    // coordinate: (320, 480) becomes (160, 240).
    Letterbox box = window(640, 960);
    EXPECT_DOUBLE_EQ(box.scale(), 2);
    EXPECT_EQ(box.picture(), (PixelRect{0, 0, 640, 960}));
    expectPoint(box.toStage({0, 0}), 0, 0);
    expectPoint(box.toStage({320, 480}), 160, 240);
    expectPoint(box.toStage({640, 960}), 320, 480);
}

TEST(Letterbox, AWideWindowGetsBarsLeftAndRight) {
    // The width allows 1000/320 = 3.125 but the height only 480/480 = 1, and the smaller wins.
    // That leaves 680 spare pixels, 340 on each side, so toStage subtracts 340 from x.
    Letterbox box = window(1000, 480);
    EXPECT_DOUBLE_EQ(box.scale(), 1);
    EXPECT_EQ(box.picture(), (PixelRect{340, 0, 320, 480}));
    expectPoint(box.toStage({340, 0}), 0, 0);
    expectPoint(box.toStage({500, 240}), 160, 240);
    expectPoint(box.toStage({660, 480}), 320, 480);
}

TEST(Letterbox, ATallWindowGetsBarsAboveAndBelow) {
    // The width allows 480/320 = 1.5 and the height 1200/480 = 2.5, so 1.5 wins. The picture is
    // 720 high with (1200 − 720)/2 = 240 above it, and (240, 600) maps to (240/1.5, 360/1.5) =
    // (160, 240).
    Letterbox box = window(480, 1200);
    EXPECT_DOUBLE_EQ(box.scale(), 1.5);
    EXPECT_EQ(box.picture(), (PixelRect{0, 240, 480, 720}));
    expectPoint(box.toStage({0, 240}), 0, 0);
    expectPoint(box.toStage({240, 600}), 160, 240);
    expectPoint(box.toStage({480, 960}), 320, 480);
}

TEST(Letterbox, PointsInTheBarsLandOffTheStage) {
    Letterbox wide = window(1000, 480);
    // With the picture starting at x 340, x 100 maps to −240 and x 900 to 560, both outside
    // 0..320.
    EXPECT_FALSE(onStage(wide.toStage({100, 240})));
    EXPECT_LT(wide.toStage({100, 240}).x, 0);
    EXPECT_GT(wide.toStage({900, 240}).x, kStageWidth);

    Letterbox tall = window(480, 1200);
    EXPECT_LT(tall.toStage({240, 100}).y, 0);
    EXPECT_GT(tall.toStage({240, 1100}).y, kStageHeight);
    EXPECT_TRUE(onStage(tall.toStage({240, 600})));
}

TEST(Letterbox, OnAHighDensityScreenWindowPointsAreScaledToPixelsFirst) {
    // A window of 500 × 600 points drawn with 1000 × 1200 pixels: the picture is 800 × 1200 pixels
    // in the middle, 2.5 pixels to the stage point.
    Letterbox box(kStageWidth, kStageHeight, 500, 600, 1000, 1200);
    // The pixels allow 1000/320 = 3.125 across and 1200/480 = 2.5 down, and 2.5 wins. Point (250,
    // 300) is pixel (500, 600), which maps to ((500 − 100)/2.5, 600/2.5) = (160, 240).
    EXPECT_DOUBLE_EQ(box.scale(), 2.5);
    EXPECT_EQ(box.picture(), (PixelRect{100, 0, 800, 1200}));
    expectPoint(box.toStage({50, 0}), 0, 0);
    expectPoint(box.toStage({250, 300}), 160, 240);
    expectPoint(box.toStage({450, 600}), 320, 480);
    // Window x 25 is pixel 50, left of the picture's first pixel at 100, so it maps below zero.
    EXPECT_LT(box.toStage({25, 300}).x, 0);
}

TEST(Letterbox, OddSizesKeepThePictureInsideTheWindowAndTheMappingTrue) {
    // In these sizes the fit leaves a fraction of a pixel, down to a 1 × 1 window, so the picture
    // must be rounded and still stay inside the window.
    const int sizes[][2] = {{641, 961}, {333, 500}, {1023, 767}, {100, 1000}, {1, 1}, {2561, 1441}};
    for (const auto& size : sizes) {
        Letterbox box = window(size[0], size[1]);
        const PixelRect& p = box.picture();
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.width, size[0]);
        EXPECT_LE(p.y + p.height, size[1]);
        // One side fills the window up to the pixel.
        EXPECT_TRUE(size[0] - p.width <= 1 || size[1] - p.height <= 1);
        // The stage's aspect is kept to within a pixel's rounding.
        EXPECT_NEAR(p.width / box.scale(), kStageWidth, 0.5 / box.scale() + 1e-9);
        EXPECT_NEAR(p.height / box.scale(), kStageHeight, 0.5 / box.scale() + 1e-9);
        // The picture's top left corner is the stage's.
        expectPoint(box.toStage({double(p.x), double(p.y)}), 0, 0);
        // The middle is allowed the same half-pixel error, turned into stage points by dividing by
        // the scale.
        const rt::Point middle = box.toStage({p.x + p.width / 2.0, p.y + p.height / 2.0});
        EXPECT_NEAR(middle.x, kStageWidth / 2, 0.5 / box.scale() + 1e-9);
        EXPECT_NEAR(middle.y, kStageHeight / 2, 0.5 / box.scale() + 1e-9);
    }
}

TEST(Letterbox, AWindowWithNoAreaShowsNothingAndPointsAtNothing) {
    // Zero area gives scale 0 and an empty picture. The test asks only that toStage not return a
    // point on the stage.
    Letterbox box = window(0, 0);
    EXPECT_EQ(box.scale(), 0);
    EXPECT_TRUE(box.picture().empty());
    EXPECT_FALSE(onStage(box.toStage({0, 0})));
}

TEST(InitialWindowSize, AGivenScaleIsWindowPointsToTheStagePoint) {
    // With a scale given, the window is the stage times that scale when it fits. Zero screen
    // bounds set no limit, so 1.5 gives 480 × 720.
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, 2.0, 1920, 1080), (WindowSize{640, 960}));
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, 1.5, 0, 0), (WindowSize{480, 720}));
}

TEST(InitialWindowSize, AGivenScaleStaysWithinTheScreen) {
    // Scale 16 would need 5120 × 7680, so the height shrinks to 1024 and the width to 1024 ×
    // 320/480 ≈ 682.7, rounded to 683. Scale 3 fits 1920 × 1440 exactly. Scale 4 would be 1280
    // wide, so the width of 900 decides and the height is 900 × 1.5 = 1350.
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, 16.0, 1280, 1024), (WindowSize{683, 1024}));
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, 3.0, 1920, 1440), (WindowSize{960, 1440}));
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, 4.0, 900, 2000), (WindowSize{900, 1350}));
}

struct Drawn {
    int pixelWidth, pixelHeight, longest;
    app::DrawnPicture expected;
};

TEST(DrawnPictureTest, AHugeWindowGetsAPictureNoLargerThanTheCapScaledUpByTheWindow) {
    const std::vector<Drawn> table = {
        {546, 819, 4096, {546, 819, 819.0 / 480}},        // within the cap: the letterbox's own picture
        {4000, 4000, 4096, {2667, 4000, 4000.0 / 480}},   // a long side of 4000 is still within
        {32767, 32767, 4096, {2731, 4096, 4096.0 / 480}}, // capped, aspect kept
        {32767, 1000, 4096, {667, 1000, 1000.0 / 480}},   // wide: the height decides, within the cap
        {9000, 3000, 1440, {960, 1440, 3.0}},             // capped at a screen 1440 pixels high
    };
    for (const Drawn& row : table) {
        SCOPED_TRACE(std::to_string(row.pixelWidth) + " x " + std::to_string(row.pixelHeight));
        const app::Letterbox box(kStageWidth, kStageHeight, row.pixelWidth, row.pixelHeight, row.pixelWidth,
                                 row.pixelHeight);
        // In every row the expected scale is the drawn height over the stage's 480, so the scale
        // follows the capped picture rather than the letterbox's own.
        const app::DrawnPicture drawn = app::drawnPicture(box, kStageWidth, kStageHeight, row.longest);
        EXPECT_EQ(drawn.width, row.expected.width);
        EXPECT_EQ(drawn.height, row.expected.height);
        EXPECT_DOUBLE_EQ(drawn.scale, row.expected.scale);
    }
}

TEST(InitialWindowSize, ByDefaultTheWindowIsFourFifthsOfTheScreensHeight) {
    // Four fifths of 1080 is 864 high and 864 × 320/480 = 576 wide. Four fifths of 1024 is 819.2,
    // taken as 819, with a width of 546.
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, std::nullopt, 1920, 1080),
              (WindowSize{576, 864}));
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, std::nullopt, 1280, 1024),
              (WindowSize{546, 819}));
}

TEST(InitialWindowSize, ANarrowScreenLimitsTheWidthAndTheAspectIsKept) {
    // Four fifths of 1000 would be 800 high and 533 wide, which is wider than the 400-pixel
    // screen. The expected 320 × 480 is four fifths of that width, kept at the stage's aspect.
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, std::nullopt, 400, 1000),
              (WindowSize{320, 480}));
}

TEST(InitialWindowSize, WithoutScreenBoundsTheStagesOwnSizeIsUsed) {
    EXPECT_EQ(app::initialWindowSize(kStageWidth, kStageHeight, std::nullopt, 0, 0), (WindowSize{320, 480}));
}

}  // namespace
