// Every text of the loaded movie, with every text a script can write into it, drawn with the
// renderer's own layout and no clip at scales 1 to 3: its ink must stay inside its box. A field clips
// to its box, so a text that does not fit shows as a cut caption; this finds it before a player does.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "render/CairoUtil.h"
#include "render/FontCache.h"
#include "render/Renderer.h"
#include "render/TextLayout.h"
#include "render/TextRenderer.h"
#include "tests/EmbeddedMovie.h"

namespace {

const rt::MovieDef& movie() { return *testing_support::embeddedMovie(); }

// The text fields that the root timeline places under `name`.
std::vector<int> fieldsNamed(const std::string& name) {
    std::vector<int> ids;
    for (const rt::FrameDef& frame : movie().root.frames)
        for (const rt::FrameTag& tag : frame.tags)
            if (tag.name == name && movie().findAs<rt::TextFieldDef>(tag.character) &&
                std::find(ids.begin(), ids.end(), tag.character) == ids.end())
                ids.push_back(tag.character);
    return ids;
}

std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
    return out;
}

// Where ink was drawn, in whole device pixels of a picture that holds the box with a wide margin.
struct InkPixels {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: no ink
    bool any() const { return right >= left; }
};

InkPixels inkPixels(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    InkPixels ink{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x] != 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    if (!ink.any()) ink = {};
    return ink;
}

// Draws `layout` unclipped at `scale` with the box `margin` points in from the picture's corner, and
// says on which sides some pixel that lies wholly outside the box got ink (by how much, in points).
std::string sidesLeft(const render::TextLayout& layout, const render::FontCache& fonts, rt::GridFit fit,
                      const rt::Rect& box, double scale, const rt::Matrix& textMatrix = {}) {
    const double margin = std::max(box.width(), box.height());
    const int w = int(std::ceil((box.width() + 2 * margin) * scale));
    const int h = int(std::ceil((box.height() + 2 * margin) * scale));
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    render::ContextPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    cairo_translate(cr.get(), margin - box.xMin, margin - box.yMin);
    const cairo_matrix_t glyphsToBox = render::toCairo(textMatrix);
    cairo_transform(cr.get(), &glyphsToBox);
    render::showTextLayout(cr.get(), layout, fonts, fit, rt::ColorTransform{}, std::nullopt);
    const InkPixels ink = inkPixels(surface.get());
    if (!ink.any()) return "no ink at all";

    // The box's edges in device pixels; a pixel [i, i + 1) lies wholly outside the left edge when
    // i + 1 <= left, so any coverage it has comes from outline beyond the box.
    const double left = margin * scale, top = margin * scale;
    const double right = (margin + box.width()) * scale, bottom = (margin + box.height()) * scale;
    const double eps = 1e-6;
    std::ostringstream out;
    auto side = [&](const char* name, double over) {
        if (over > eps) out << (out.tellp() > 0 ? ", " : "") << name << " by " << over / scale << " pt";
    };
    side("top", top - (ink.top + 1));
    side("bottom", ink.bottom - bottom);
    side("left", left - (ink.left + 1));
    side("right", ink.right - right);
    return out.str();
}

struct Text {
    std::string where;  // "field 169" or "static text 48"
    std::string text;
    std::string problem;
};

// Every text field with its own text and the texts scripts write into it, and every static text.
std::vector<Text> misfits(double scale) {
    render::FontCache fonts;
    std::vector<std::pair<int, std::vector<std::string>>> written = {};
    for (int id : fieldsNamed("caja_puntos")) written.push_back({id, numbers(0, 100)});
    for (int id : fieldsNamed("caja_tiros")) written.push_back({id, numbers(0, 10)});

    std::vector<Text> found;
    for (const auto& [id, def] : movie().dictionary) {
        if (const auto* field = dynamic_cast<const rt::TextFieldDef*>(def.get())) {
            std::vector<std::string> texts;
            if (!field->text.empty()) texts.push_back(field->text);
            for (const auto& [writtenId, values] : written)
                if (writtenId == id) texts.insert(texts.end(), values.begin(), values.end());
            for (const std::string& text : texts) {
                render::TextLayout layout = render::layoutField(*field, text, movie(), fonts);
                std::string problem = sidesLeft(layout, fonts, field->gridFit, field->bounds, scale);
                if (!problem.empty()) found.push_back({"field " + std::to_string(id), text, problem});
            }
        } else if (const auto* stat = dynamic_cast<const rt::StaticTextDef*>(def.get())) {
            // The runs are placed before the text's matrix; its bounds are after it.
            render::TextLayout layout = render::layoutStatic(*stat, movie(), fonts);
            std::string problem =
                sidesLeft(layout, fonts, rt::GridFit::Subpixel, stat->bounds, scale, stat->matrix);
            std::string text;
            for (const rt::TextRun& run : stat->runs) text += run.text;
            if (!problem.empty()) found.push_back({"static text " + std::to_string(id), text, problem});
        }
    }
    return found;
}

TEST(TextFitTest, TheMovieHasTheTextsThisTestWalks) {
    // Guards the walk below against a movie in which it would find nothing to check.
    EXPECT_EQ(fieldsNamed("caja_puntos").size(), 2u);
    EXPECT_EQ(fieldsNamed("caja_tiros").size(), 1u);
    int fields = 0, statics = 0;
    for (const auto& [id, def] : movie().dictionary) {
        fields += def->kind() == rt::CharacterKind::TextField;
        statics += def->kind() == rt::CharacterKind::StaticText;
    }
    EXPECT_EQ(fields, 22);
    EXPECT_EQ(statics, 2);
}

TEST(TextFitTest, EveryTextOfTheMovieInksInsideItsBoxAtScalesOneToThree) {
    for (double scale : {1.0, 2.0, 3.0}) {
        for (const Text& t : misfits(scale))
            ADD_FAILURE() << t.where << " \"" << t.text << "\" at scale " << scale
                          << ": ink leaves the box at the " << t.problem;
    }
}

// A button's caption stays inside the rectangle drawn behind it in the same state, a little clear of
// its edges: a tail that hangs out reads as a cut caption on the pitch. Measured at scale 4 too, where
// a pixel is a quarter point, so that a tail a fraction of a point out is seen.
TEST(TextFitTest, ButtonCaptionsStayClearOfTheEdgesOfTheRectangleBehindThem) {
    constexpr double kClearance = 0.25;  // points
    render::FontCache fonts;
    int checked = 0;
    for (const auto& [id, def] : movie().dictionary) {
        const auto* button = dynamic_cast<const rt::ButtonDef*>(def.get());
        if (!button) continue;
        for (auto state : {rt::ButtonRecord::Up, rt::ButtonRecord::Over, rt::ButtonRecord::Down}) {
            std::optional<rt::Rect> rectangle;
            const rt::ButtonRecord* caption = nullptr;
            for (const rt::ButtonRecord& record : button->records) {
                if (!(record.states & state)) continue;
                if (const auto* shape = movie().findAs<rt::ShapeDef>(record.character))
                    rectangle = record.props.matrix.apply(shape->graphics.bounds);
                if (movie().findAs<rt::TextFieldDef>(record.character)) caption = &record;
            }
            if (!rectangle || !caption) continue;
            const rt::Rect inside{rectangle->xMin + kClearance, rectangle->yMin + kClearance,
                                  rectangle->xMax - kClearance, rectangle->yMax - kClearance};
            const auto& field = *movie().findAs<rt::TextFieldDef>(caption->character);
            render::TextLayout layout = render::layoutField(field, field.text, movie(), fonts);
            for (double scale : {1.0, 2.0, 3.0, 4.0}) {
                ++checked;
                std::string problem =
                    sidesLeft(layout, fonts, field.gridFit, inside, scale, caption->props.matrix);
                EXPECT_EQ(problem, "") << "button " << id << " \"" << field.text << "\" at scale " << scale
                                       << ": ink comes within " << kClearance
                                       << " pt of the rectangle's edge or past it at the " << problem;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
