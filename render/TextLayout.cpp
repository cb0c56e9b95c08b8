/*
 * Places glyphs for text fields and static text in the text's own points. layoutField decodes the
 * text and splits it into paragraphs. It looks up each character's glyph, breaks lines greedily
 * with breakLines, then sets x by alignment and indent and steps the baseline per line.
 * layoutStatic lays each run out from its origin with no breaking. In both, spaces move the pen
 * but add no glyph.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace render {

namespace {

// Tab and no-break space count as spaces for breaking, trimming and skipping.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00a0'; }

// Splits at "\n", "\r\n" and "\r".
std::vector<std::u32string> paragraphs(const std::u32string& text) {
    // Starting with one empty paragraph means empty text still yields one. "a\r\nb\n" yields "a",
    // "b" and a final empty paragraph.
    std::vector<std::u32string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // past the last character shown
    double width = 0;     // without the spaces at its end
};

// Greedy line breaking of one paragraph.
std::vector<Line> breakLines(const std::vector<GlyphInfo>& glyphs, const std::u32string& chars, bool wrap,
                             double firstWidth, double width) {
    std::vector<Line> lines;
    // Trailing spaces are dropped before summing, so alignment uses the width of the line's ink.
    auto measure = [&](std::size_t from, std::size_t to) {
        while (to > from && isSpace(chars[to - 1])) --to;
        double w = 0;
        for (std::size_t k = from; k < to; ++k) w += glyphs[k].advance;
        return w;
    };
    std::size_t start = 0;
    std::size_t lastBreak = 0;  // first character after the last run of spaces, 0 for none
    double x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Only the first line uses firstWidth, which layoutField passes as the width less the
        // indent.
        double avail = lines.empty() ? firstWidth : width;
        // A line breaks only before a non-space that would overflow, and never at its first
        // character, so each line holds at least one. With advances of 10, an available width of
        // 50 and "ab cdef", 'e' overflows at x = 50. The cut is 3, giving a first line [0,3) of
        // width 20, and x restarts at 20 for "cd".
        if (wrap && !isSpace(chars[i]) && i > start && x + glyphs[i].advance > avail) {
            std::size_t cut = lastBreak > start ? lastBreak : i;
            lines.push_back({start, cut, measure(start, cut)});
            start = cut;
            lastBreak = 0;
            x = 0;
            for (std::size_t k = start; k < i; ++k) x += glyphs[k].advance;
        }
        x += glyphs[i].advance;
        if (isSpace(chars[i])) lastBreak = i + 1;
    }
    // The last line is always pushed, so an empty paragraph gives one zero-width line and still
    // moves the baseline down a step.
    lines.push_back({start, chars.size(), measure(start, chars.size())});
    return lines;
}

// The font's own layout when the movie gives one, else the outline file's.
rt::FontLayout lineMetrics(const rt::MovieDef& movie, int fontId, SizedFont& font, double size) {
    const rt::FontDef* def = movie.findAs<rt::FontDef>(fontId);
    if (def && def->layout) return *def->layout;
    // Metrics are per unit of size: an ascent of 9 at size 12 gives 0.75, and layoutField
    // multiplies back by the size.
    return {font.ascent() / size, font.descent() / size, 0};
}

}  // namespace

TextLayout layoutField(const rt::TextFieldDef& field, const std::string& text, const rt::MovieDef& movie,
                       FontCache& fonts) {
    const rt::TextFormat& f = field.format;
    GlyphRun run;
    run.face = fonts.face(movie, f.font);
    run.size = f.size;
    run.color = f.color;
    // With no face or a non-positive size, the result has no runs.
    if (!run.face || f.size <= 0) return {};
    SizedFont& font = fonts.sized(run.face, f.size);

    const rt::FontLayout metrics = lineMetrics(movie, f.font, font, f.size);
    const double left = field.bounds.xMin + kFieldGutter + f.leftMargin;
    const double right = field.bounds.xMax - kFieldGutter - f.rightMargin;
    // With an ascent of 0.75, a descent of 0.25, leading 0, size 20 and a field leading of 2, the
    // step is 22.
    const double lineStep = (metrics.ascent + metrics.descent + metrics.leading) * f.size + f.leading;
    double baseline = field.bounds.yMin + kFieldGutter + metrics.ascent * f.size;

    for (const std::u32string& para : paragraphs(decodeUtf8(text))) {
        std::vector<GlyphInfo> glyphs;
        glyphs.reserve(para.size());
        for (char32_t c : para) glyphs.push_back(font.glyph(c));
        const double width = right - left;
        for (const Line& line : breakLines(glyphs, para, field.wordWrap, width - f.indent, width)) {
            // The indent applies only to a paragraph's first line. Centring uses the width left
            // after the indent; right alignment ignores it.
            const double indent = line.begin == 0 ? f.indent : 0;
            double x = left + indent;
            if (f.align == rt::TextAlign::Center) x = left + indent + (width - indent - line.width) / 2;
            if (f.align == rt::TextAlign::Right) x = right - line.width;
            for (std::size_t k = line.begin; k < line.end; ++k) {
                if (!isSpace(para[k])) run.glyphs.push_back({glyphs[k].index, x, baseline});
                x += glyphs[k].advance;
            }
            baseline += lineStep;
        }
    }
    return {std::move(run)};
}

// A run with no face or a non-positive size is skipped, so the layout can hold fewer runs than
// text.runs.
TextLayout layoutStatic(const rt::StaticTextDef& text, const rt::MovieDef& movie, FontCache& fonts) {
    TextLayout layout;
    for (const rt::TextRun& r : text.runs) {
        GlyphRun run;
        run.face = fonts.face(movie, r.format.font);
        run.size = r.format.size;
        run.color = r.format.color;
        if (!run.face || run.size <= 0) continue;
        SizedFont& font = fonts.sized(run.face, run.size);
        double x = r.origin.x;
        for (char32_t c : decodeUtf8(r.text)) {
            const GlyphInfo& g = font.glyph(c);
            if (!isSpace(c)) run.glyphs.push_back({g.index, x, r.origin.y});
            x += g.advance;
        }
        layout.push_back(std::move(run));
    }
    return layout;
}

}  // namespace render
