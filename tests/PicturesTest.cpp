// The pictures drawn for the movie's bitmaps: a few pixels of each probed where its look is known,
// pictures drawn alike on every run, and the bitmap cache drawing them by their recipe's name.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "render/BitmapCache.h"
#include "render/pictures/Pictures.h"
#include "runtime/Graphics.h"
#include "tests/EmbeddedMovie.h"

namespace {

// Adds the tests' questions to a pixel's channels. opaque and clear look only at alpha (255 or 0),
// darkest is the smallest of red, green and blue, so a high darkest means every channel is light,
// and saturation is the spread between the largest and smallest of the three.
struct Colour : rt::Channels {  // premultiplied, as cairo keeps them
    bool opaque() const { return a == 255; }
    bool clear() const { return a == 0; }
    // Only neighbouring channels are compared, so with the default tolerance of 2 red and blue may
    // still differ by 4, as in (100, 102, 104).
    bool grey(int tolerance = 2) const {
        return std::abs(r - g) <= tolerance && std::abs(g - b) <= tolerance;
    }
    int darkest() const { return std::min({r, g, b}); }
    int saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// Flushes first so that drawing cairo still holds lands in memory, then copies the four bytes of
// pixel x out of row y; memcpy reads them whatever the row's alignment, and channelsOf splits the
// word.
Colour at(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    // Rows start a stride apart rather than 4 × width bytes apart, since cairo sets the stride of
    // an image surface.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    return {rt::channelsOf(p)};
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void; a failed draw is recorded and the null surface is still returned.
render::SurfacePtr picture(const std::string& name, int width, int height) {
    render::SurfacePtr s = render::pictures::draw(name, width, height);
    EXPECT_TRUE(s) << name;
    if (s) {
        EXPECT_EQ(cairo_image_surface_get_width(s.get()), width) << name;
        EXPECT_EQ(cairo_image_surface_get_height(s.get()), height) << name;
    }
    return s;
}

// --- the cog -------------------------------------------------------------------------------------

TEST(Pictures, CogIsALightGreyToothedWheelWithAHole) {
    // Nine teeth, the first straight up: half a tooth's pitch round from it is a gap.
    const double kGapAngle = -std::numbers::pi / 2 + std::numbers::pi / 9;
    // One spot to look at on the cog and whether paint must cover it.
    struct Probe {
        const char* what;
        double x, y;  // in the 64 × 64 design
        bool solid;
    };
    const Probe probes[] = {
        {"the hole in the middle", 32, 32, false},
        {"a corner", 1, 1, false},
        {"the top tooth", 32, 4, true},
        {"the wheel below the hub", 32, 51, true},
        {"the gap right of the top tooth", 32 + 28 * std::cos(kGapAngle), 32 + 28 * std::sin(kGapAngle),
         false},
    };
    // Drawn at its own size and at twice it, as a bigger bitmap would ask for.
    for (int scale : {1, 2}) {
        render::SurfacePtr cog = picture("cog", 64 * scale, 64 * scale);
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(p.what) + " at scale " + std::to_string(scale));
            // Design coordinates are scaled, then truncated to a pixel. The gap probe is at -70°,
            // so (32 + 28 cos, 32 + 28 sin) = (41.58, 5.69), read as pixel (41, 5) at scale 1 and
            // (83, 11) at scale 2.
            const Colour c = at(cog.get(), int(p.x * scale), int(p.y * scale));
            // An empty spot only needs zero alpha; its colour is not checked.
            if (!p.solid) {
                EXPECT_TRUE(c.clear());
                continue;
            }
            EXPECT_TRUE(c.opaque());
            EXPECT_TRUE(c.grey());
            // 0x99 is 153: no channel of the wheel may be darker than that.
            EXPECT_GE(c.darkest(), 0x99);
        }
    }
}

// --- the intro page ------------------------------------------------------------------------------

TEST(Pictures, IntroPageIsPaleGreyWithFaintDarkerLettering) {
    render::SurfacePtr page = picture("intro-page", 1206, 1718);
    int pale = 0, lettered = 0, total = 0;
    // Samples every third pixel both ways: 402 columns by 573 rows, so total ends at 230,346.
    for (int y = 0; y < 1718; y += 3)
        for (int x = 0; x < 1206; x += 3) {
            const Colour c = at(page.get(), x, y);
            ASSERT_TRUE(c.opaque() && c.grey()) << x << ", " << y;
            // Every sample must be opaque grey no darker than 0xb0, so lettering may darken the
            // paper only a little.
            ASSERT_GE(c.darkest(), 0xb0) << "too dark for faint lettering at " << x << ", " << y;
            ++total;
            // The two bands leave a gap: a darkest of 0xd9 to 0xdf counts as neither paper nor
            // lettering, so pale + lettered may fall short of total.
            if (c.darkest() >= 0xe0) ++pale;
            if (c.darkest() <= 0xd8) ++lettered;
        }
    // With 230,346 samples this needs more than 184,276 pale ones and more than 2,303 lettered
    // ones.
    EXPECT_GT(pale, total * 8 / 10) << "mostly paper";
    EXPECT_GT(lettered, total / 100) << "some lettering";
    EXPECT_GE(at(page.get(), 10, 10).darkest(), 0xe0) << "a bare margin";
}

// --- the stadium ---------------------------------------------------------------------------------

// The stadium is shown at 0.4303 from stage (-37, -101): its pixel under a stage point.
Colour onStage(cairo_surface_t* stadium, double x, double y) {
    // Inverts stage = origin + 0.4303 × pixel and truncates. Stage (5, 108) gives (42 / 0.4303,
    // 209 / 0.4303) = (97.6, 485.7), read as pixel (97, 485).
    return at(stadium, int((x + 37) / 0.4303), int((y + 101) / 0.4303));
}

TEST(Pictures, StadiumHasTheBoardTheLineAndAStripedPitch) {
    render::SurfacePtr stadium = picture("stadium", 916, 1371);
    // Three stage columns, left, middle and right, so each band is checked across the picture's
    // width.
    for (double x : {5.0, 160.0, 315.0}) {
        SCOPED_TRACE("stage x " + std::to_string(x));
        for (double y : {108.0, 122.0, 136.0}) {
            const Colour board = onStage(stadium.get(), x, y);
            EXPECT_TRUE(board.opaque());
            // Red must be strong while green and blue stay low at each of the three heights.
            EXPECT_GT(board.r, 150) << "red board at y " << y;
            EXPECT_LT(board.g, 70) << "red board at y " << y;
            EXPECT_LT(board.b, 90) << "red board at y " << y;
        }
        // All three channels at least 230 on the line.
        EXPECT_GE(onStage(stadium.get(), x, 144.5).darkest(), 230) << "the white line";
        // Light stripes from 170 to 197 and from 225 to 252, each beside a dark one.
        for (auto [light, dark] : {std::pair{183.5, 161.0}, {183.5, 211.0}, {238.5, 211.0}, {238.5, 266.0}}) {
            // A sample inside a light stripe and one inside a neighbouring dark stripe, both
            // checked as green and then against each other.
            const Colour l = onStage(stadium.get(), x, light), d = onStage(stadium.get(), x, dark);
            for (const Colour& grass : {l, d}) {
                // Green must beat red and blue by more than 30 in both stripes.
                EXPECT_GT(grass.g, grass.r + 30);
                EXPECT_GT(grass.g, grass.b + 30);
            }
            EXPECT_GT(l.g, d.g + 5) << "two greens, at y " << light << " and " << dark;
        }
    }
}

TEST(Pictures, StadiumCrowdWearsManyColours) {
    render::SurfacePtr stadium = picture("stadium", 916, 1371);
    std::set<int> colours;
    for (double y = 10; y < 100; y += 3)
        for (double x = 0; x < 320; x += 2) {
            const Colour c = onStage(stadium.get(), x, y);
            ASSERT_TRUE(c.opaque());
            // Strong colours only, in coarse steps, so that shading does not count as variety.
            if (c.saturation() > 60) colours.insert((c.r >> 6) << 4 | (c.g >> 6) << 2 | (c.b >> 6));
        }
    // Each channel shifted right by 6 falls in 0 to 3 and the three are packed into six bits, so
    // (200, 40, 90) becomes (3, 0, 1), that is 49; six different such buckets are required.
    EXPECT_GE(colours.size(), 6u);
}

// --- the footballer ------------------------------------------------------------------------------

struct Photo {
    const char* name;
    int width, height;
};
// Names and sizes shared by the figure test, the repeat-drawing test and the check of the movie's
// bitmap definitions.
const Photo kPhotos[] = {{"player-back", 85, 143},
                         {"player-hands-on-head", 87, 135},
                         {"player-hands-on-face", 74, 153},
                         {"player-arms-up", 98, 170}};

TEST(Pictures, FootballerPhotosAreFiguresOnNothing) {
    for (const Photo& p : kPhotos) {
        SCOPED_TRACE(p.name);
        render::SurfacePtr photo = picture(p.name, p.width, p.height);
        // right and bottom are the last pixel indices, one less than the size.
        const int right = p.width - 1, bottom = p.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
            EXPECT_TRUE(at(photo.get(), x, y).clear()) << "corner " << x << ", " << y;
        // The centre column at 40% and 60% of the height; for player-back, 85 × 143, that is (42,
        // 57) and (42, 85) by integer division.
        EXPECT_TRUE(at(photo.get(), p.width / 2, p.height * 4 / 10).opaque()) << "the body";
        EXPECT_TRUE(at(photo.get(), p.width / 2, p.height * 6 / 10).opaque()) << "the hips";
    }
}

// --- every picture -------------------------------------------------------------------------------

TEST(Pictures, AreDrawnAlikeEveryTime) {
    // The four photos plus the other three pictures at the sizes tested above.
    std::vector<Photo> all(std::begin(kPhotos), std::end(kPhotos));
    all.push_back({"cog", 64, 64});
    all.push_back({"intro-page", 1206, 1718});
    all.push_back({"stadium", 916, 1371});
    for (const Photo& p : all) {
        render::SurfacePtr first = picture(p.name, p.width, p.height);
        render::SurfacePtr second = picture(p.name, p.width, p.height);
        // Compares stride × height bytes, every row in full as stored.
        const int bytes = cairo_image_surface_get_stride(first.get()) * p.height;
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(first.get()),
                              cairo_image_surface_get_data(second.get()), bytes),
                  0)
            << p.name;
    }
}

TEST(Pictures, UnknownNamesGiveNothing) {
    // Both a name with no recipe and a zero width give a null surface.
    EXPECT_FALSE(render::pictures::draw("no-such-picture", 10, 10));
    EXPECT_FALSE(render::pictures::draw("cog", 0, 64));
}

// --- through the bitmap cache --------------------------------------------------------------------

rt::BitmapDef bitmapFor(const std::string& name, int width, int height) {
    rt::BitmapDef b(1);
    b.width = width;
    b.height = height;
    b.hasAlpha = true;
    // The "procedural:" prefix followed by a recipe name is what the cache tests below rely on to
    // reach pictures::draw.
    b.source = "procedural:" + name;
    return b;
}

TEST(Pictures, BitmapCacheDrawsRecipesByName) {
    const rt::BitmapDef cog = bitmapFor("cog", 64, 64);
    render::BitmapCache cache;
    cairo_surface_t* s = cache.source(cog);
    // A clear hole at the centre and a solid top tooth can only come from the cog drawn by its
    // recipe.
    EXPECT_TRUE(at(s, 32, 32).clear()) << "the cog's hole, not a placeholder";
    EXPECT_TRUE(at(s, 32, 4).opaque());
}

TEST(Pictures, BitmapCacheClearedDrawsRecipesAgain) {
    const rt::BitmapDef page = bitmapFor("intro-page", 1206, 1718);
    render::BitmapCache cache;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 0.25, 0.25);
    // Draws a quarter-size copy once so that clear has something to drop.
    ASSERT_TRUE(cache.pattern(page, m, true, false));
    cache.clear();
    render::PatternPtr again = cache.pattern(page, m, true, false);
    cairo_surface_t* shown = nullptr;
    ASSERT_EQ(cairo_pattern_get_surface(again.get(), &shown), CAIRO_STATUS_SUCCESS);
    // The pale margin seen again shows the copy was drawn anew from the recipe.
    EXPECT_GE(at(shown, 10, 10).darkest(), 0xe0) << "the page drawn again after the clear";
}

// A copy not drawn for a while is let go: within a second once nothing on the stage shows its bitmap
// (the intro's page after the intro), after ten seconds while something still does (the stadium, drawn
// into a backdrop and then left alone).
TEST(Pictures, BitmapCacheLetsGoOfCopiesTheStageNoLongerShowsSooner) {
    const rt::BitmapDef cog = bitmapFor("cog", 64, 64);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 2, 2);
    struct Case {
        bool onStage;
        int framesAway;
        bool kept;
    };
    for (const Case c :
         {Case{false, 20, true}, Case{false, 30, false}, Case{true, 30, true}, Case{true, 250, false}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.onStage ? "on the stage, " : "off the stage, ") << c.framesAway);
        render::BitmapCache cache;
        // The copy drawn, held here so that a new one cannot come at the same address.
        auto copyShown = [&] {
            render::PatternPtr p = cache.pattern(cog, m, true, false);
            cairo_surface_t* s = nullptr;
            EXPECT_EQ(cairo_pattern_get_surface(p.get(), &s), CAIRO_STATUS_SUCCESS);
            // Returns a reference of its own, so the surface lives on after the pattern is
            // released.
            return render::SurfacePtr(cairo_surface_reference(s));
        };
        const render::SurfacePtr first = copyShown();
        // The cache is told what is shown by the definition's address, so this must be the same
        // cog object passed to pattern.
        std::unordered_set<const rt::BitmapDef*> stage;
        if (c.onStage) stage.insert(&cog);
        // endFrame runs once per frame, each time with the same set of shown bitmaps.
        for (int frame = 0; frame < c.framesAway; ++frame) cache.endFrame(stage);
        // Getting the same surface back means the copy was kept; a different one means it was
        // dropped and drawn again.
        EXPECT_EQ(copyShown().get() == first.get(), c.kept);
    }
}

// What `cache` paints of `bitmap` through `m` within `visible` of a width × height device, on clear.
render::SurfacePtr shownWithin(render::BitmapCache& cache, const rt::BitmapDef& bitmap,
                               const cairo_matrix_t& m, const std::optional<rt::PixelRect>& visible,
                               int width, int height) {
    render::SurfacePtr device(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    render::PatternPtr p = cache.pattern(bitmap, m, true, false, visible);
    // With no pattern the device comes back untouched.
    if (!p) return device;
    render::ContextPtr cr(cairo_create(device.get()));
    cairo_set_source(cr.get(), p.get());
    // Paints only the visible box, or the whole device when no box is given, so pixels outside it
    // stay clear in both results compared below.
    const rt::PixelRect r = visible ? *visible : rt::PixelRect{0, 0, width, height};
    cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
    cairo_fill(cr.get());
    cairo_surface_flush(device.get());
    return device;
}

// A recipe shown larger than the stage keeps only the part that can show. Shown again where more of it
// shows (the window grew, the picture moved, a group pictures it whole), it must give what the whole
// picture gives there, never its padded edge where it was not drawn.
TEST(Pictures, BitmapCacheShowsAPartlyDrawnRecipeOnlyWhereItWasDrawn) {
    rt::BitmapDef stadium = bitmapFor("stadium", 916, 1371);
    // Drawn without alpha, so the partial copy is kept in a format with no transparent edge.
    stadium.hasAlpha = false;
    // 916 × 0.2 = 183.2 and 1371 × 0.2 = 274.2, hence 183 × 274.
    auto placedAt = [](double x, double y) {  // the stadium at 0.2 (183 × 274 pixels), its origin at (x, y)
        cairo_matrix_t m;
        cairo_matrix_init(&m, 0.2, 0, 0, 0.2, x, y);
        return m;
    };
    struct Case {
        const char* what;
        cairo_matrix_t first, then;
        rt::PixelRect firstVisible;
        std::optional<rt::PixelRect> thenVisible;
    };
    const Case cases[] = {
        {"the window grows",
         placedAt(-20, -30),
         placedAt(-20, -30),
         {0, 0, 60, 80},
         rt::PixelRect{0, 0, 160, 240}},
        {"the picture moves",
         placedAt(-20, -30),
         placedAt(-70, -100),
         {0, 0, 100, 150},
         rt::PixelRect{0, 0, 100, 150}},
        {"a group draws it whole", placedAt(-20, -30), placedAt(-20, -30), {0, 0, 100, 150}, std::nullopt},
        {"seen from below",
         placedAt(30, 40),
         placedAt(30, 40),
         {60, 90, 200, 300},
         rt::PixelRect{0, 0, 260, 390}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render::BitmapCache partly, whole;
        // The first showing through a small box, so that cache keeps only part of the picture.
        shownWithin(partly, stadium, c.first, c.firstVisible, 260, 390);
        // Asks for the pattern again with the first placement and box so that the surface it holds
        // can be measured.
        render::PatternPtr first = partly.pattern(stadium, c.first, true, false, c.firstVisible);
        cairo_surface_t* kept = nullptr;
        ASSERT_EQ(cairo_pattern_get_surface(first.get(), &kept), CAIRO_STATUS_SUCCESS);
        const rt::PixelRect placed{int(std::round(c.first.x0)), int(std::round(c.first.y0)), 183, 274};
        // For "seen from below", (30, 40, 183, 274) meets (60, 90, 200, 300) in x 60 to 213 and y
        // 90 to 314, so the kept copy should be 153 × 224.
        const rt::PixelRect seen = intersect(placed, c.firstVisible);
        EXPECT_EQ(cairo_image_surface_get_width(kept), seen.width) << "only the part that can show is kept";
        EXPECT_EQ(cairo_image_surface_get_height(kept), seen.height);

        render::SurfacePtr got = shownWithin(partly, stadium, c.then, c.thenVisible, 260, 390);
        // The same second showing from a cache that never drew a partial copy.
        render::SurfacePtr want = shownWithin(whole, stadium, c.then, c.thenVisible, 260, 390);
        int differing = 0;
        for (int y = 0; y < 390; ++y)
            for (int x = 0; x < 260; ++x) {
                const Colour g = at(got.get(), x, y), w = at(want.get(), x, y);
                // Counts a pixel as differing if any of its four channels differ at all.
                differing += g.r != w.r || g.g != w.g || g.b != w.b || g.a != w.a;
            }
        EXPECT_EQ(differing, 0) << "pixels unlike the whole picture's";
    }
}

TEST(Pictures, BitmapCachePutsBitmapsShownAxisAlignedOnWholePixels) {
    const rt::BitmapDef cog = bitmapFor("cog", 30, 20);
    cairo_matrix_t m;
    cairo_matrix_init(&m, 2, 0, 0, 2, 10.4, 20.6);
    // Scaled by 2 from (10.4, 20.6): the origin rounds to (10, 21) and 30 × 20 becomes 60 × 40.
    auto whole = render::BitmapCache::wholePixels(cog, m);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->x, 10);
    EXPECT_EQ(whole->y, 21);
    EXPECT_EQ(whole->width, 60);
    EXPECT_EQ(whole->height, 40);

    // The cog runs from 50.2 - 30 = 20.2 to 50.2, so its left edge rounds to 20 and its width
    // stays 30.
    cairo_matrix_init(&m, -1, 0, 0, 1, 50.2, 0);  // mirrored: it reaches left of its origin
    whole = render::BitmapCache::wholePixels(cog, m);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->x, 20);
    EXPECT_EQ(whole->width, 30);

    cairo_matrix_init_rotate(&m, 0.3);  // drawn through a filter: no whole pixels to fill
    // A rotation leaves no axis-aligned box, so wholePixels gives nothing.
    EXPECT_FALSE(render::BitmapCache::wholePixels(cog, m));
}

TEST(Pictures, BitmapCacheWholePixelsAreWhatItsPatternCovers) {
    const rt::BitmapDef cog = bitmapFor("cog", 40, 40);
    render::BitmapCache cache;
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1.5, 0, 0, 1.5, 7.3, 5.7);
    const auto whole = render::BitmapCache::wholePixels(cog, m);
    ASSERT_TRUE(whole);
    render::PatternPtr p = cache.pattern(cog, m, true, false);
    ASSERT_TRUE(p);
    cairo_surface_t* shown = nullptr;
    ASSERT_EQ(cairo_pattern_get_surface(p.get(), &shown), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(shown), whole->width);
    EXPECT_EQ(cairo_image_surface_get_height(shown), whole->height);
    cairo_matrix_t toPicture;
    // cairo's pattern matrix maps device space into the copy's pixels.
    cairo_pattern_get_matrix(p.get(), &toPicture);
    double x = whole->x, y = whole->y;
    cairo_matrix_transform_point(&toPicture, &x, &y);
    // The whole-pixel box's corner maps to the copy's first pixel, so the copy sits exactly on
    // that box.
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
}

TEST(Pictures, BitmapCachePrescaledAheadGivesTheSameCopy) {
    const rt::BitmapDef cog = bitmapFor("cog", 64, 64);
    render::BitmapCache ahead, direct;
    ahead.prescale(cog, 3);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 3, 3);
    render::PatternPtr a = ahead.pattern(cog, m, true, false);
    render::PatternPtr b = direct.pattern(cog, m, true, false);
    cairo_surface_t *sa = nullptr, *sb = nullptr;
    ASSERT_EQ(cairo_pattern_get_surface(a.get(), &sa), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_pattern_get_surface(b.get(), &sb), CAIRO_STATUS_SUCCESS);
    // 64 × 3 = 192 on each side.
    ASSERT_EQ(cairo_image_surface_get_width(sa), 192);
    ASSERT_EQ(cairo_image_surface_get_height(sb), 192);
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    // Compares 192 full rows of the two copies byte for byte.
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(sa), cairo_image_surface_get_data(sb),
                          std::size_t(cairo_image_surface_get_stride(sa)) * 192),
              0);
    // (96, 12) is the top tooth's (32, 4) at scale 3.
    EXPECT_TRUE(at(sa, 96, 12).opaque()) << "a drawn cog, not an empty copy";
}

TEST(Pictures, BitmapCacheKeepsAnOpaqueRecipeWithoutAlphaAsDrawn) {
    rt::BitmapDef stadium = bitmapFor("stadium", 916, 1371);
    stadium.hasAlpha = false;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 0.2, 0.2);
    render::SurfacePtr drawn = picture("stadium", 183, 274);
    cairo_surface_t* kept = nullptr;
    {
        render::BitmapCache cache;
        render::PatternPtr p = cache.pattern(stadium, m, true, false);
        ASSERT_EQ(cairo_pattern_get_surface(p.get(), &kept), CAIRO_STATUS_SUCCESS);
        // RGB24 ignores the top byte of each word, so the comparison below leaves alpha out.
        ASSERT_EQ(cairo_image_surface_get_format(kept), CAIRO_FORMAT_RGB24) << "copied, not blended";
        ASSERT_EQ(cairo_image_surface_get_width(kept), 183);
        ASSERT_EQ(cairo_image_surface_get_height(kept), 274);
        // The extra reference is released by cairo_surface_destroy after the comparison.
        cairo_surface_reference(kept);  // outlives the cache, which must not take its pixels with it
    }
    int differing = 0;
    for (int y = 0; y < 274; ++y)
        for (int x = 0; x < 183; ++x) {
            const Colour k = at(kept, x, y), d = at(drawn.get(), x, y);
            // Every pixel of the kept copy must match the stadium drawn directly at 183 × 274.
            differing += k.r != d.r || k.g != d.g || k.b != d.b;
        }
    cairo_surface_destroy(kept);
    EXPECT_EQ(differing, 0) << "pixels of the kept copy unlike the recipe drawn at that size";
}

TEST(Pictures, MovieNamesTheFourFootballerPhotos) {
    const std::shared_ptr<const rt::MovieDef> movie = testing_support::embeddedMovie();
    for (auto [id, photo] :
         {std::pair{149, kPhotos[0]}, {152, kPhotos[1]}, {156, kPhotos[2]}, {160, kPhotos[3]}}) {
        SCOPED_TRACE(id);
        auto it = movie->dictionary.find(id);
        ASSERT_NE(it, movie->dictionary.end());
        // The kind is checked before the static_cast so that the cast only ever meets a bitmap
        // definition.
        ASSERT_EQ(it->second->kind(), rt::CharacterKind::Bitmap);
        const auto& bitmap = static_cast<const rt::BitmapDef&>(*it->second);
        EXPECT_EQ(bitmap.width, photo.width);
        EXPECT_EQ(bitmap.height, photo.height);
        EXPECT_TRUE(bitmap.hasAlpha);
        EXPECT_EQ(bitmap.source, std::string("procedural:") + photo.name);
        EXPECT_TRUE(render::pictures::draw(photo.name, photo.width, photo.height)) << "a picture we draw";
    }
}

}  // namespace
