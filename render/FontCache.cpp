/*
 * Turns a movie's font characters into cairo faces and memoises glyph metrics per face and size
 * for text layout. face() loads an embedded font through a process-wide FreeType library and keeps
 * the result per font id. When that fails, it falls back to a cached toy sans face of the same
 * weight and slant. sized() wraps a face at one point size in a SizedFont, which measures unhinted
 * and remembers each glyph's index and advance on first lookup. Faces and sized fonts live until
 * clear() or destruction.
 */
#include "render/FontCache.h"

#include <cairo-ft.h>
#include <dlfcn.h>
#include <ft2build.h>

#include <cstring>
#include <span>
#include FT_FREETYPE_H

#include "render/Renderer.h"

namespace render {

namespace {

// One FreeType library for the process. cairo may keep a face alive in its own caches after we let
// go of it, and the face must not outlive its library, so the library is never closed.
FT_Library freetype() {
    // Initialised once, on first use. If initialisation fails it stays null, and loadEmbeddedFace
    // checks for that before every load.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
        return lib;
    }();
    return library;
}

// Only its address matters: it tags the FreeType face attached to each cairo face.
const cairo_user_data_key_t kFtFaceKey{};

// Runs when cairo destroys the face, so the FreeType face lives exactly as long as the cairo face
// that draws from it.
void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

FontFacePtr loadEmbeddedFace(std::span<const unsigned char> bytes) {
    if (bytes.empty() || !freetype()) return nullptr;
    FT_Face ft = nullptr;
    // The embedded bytes live as long as the program, as FreeType needs of memory faces.
    if (FT_New_Memory_Face(freetype(), bytes.data(), FT_Long(bytes.size()), 0, &ft) != 0) return nullptr;
    FontFacePtr face(cairo_ft_font_face_create_for_ft_face(ft, 0));
    // On either failure the FreeType face is released here and the cairo face is dropped on
    // return. On success, doneFace releases it later.
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face.get(), &kFtFaceKey, ft, doneFace) != CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(ft);
        return nullptr;
    }
    return face;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Counts the bytes that follow the lead byte: 0xxxxxxx has none, 110xxxxx one, 1110xxxx
        // two and 11110xxx three. A stray continuation byte, or 0xF8 and above, gets -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // A bad lead byte, or a sequence cut short by the end, yields U+FFFD and moves on by one
        // byte.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: 0x3f >> extra is 0x1f, 0x0f or 0x07. For C3 A9, 0xC3 &
        // 0x1f = 3 and (3 << 6) | 0x29 = 0xE9, which is é.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a lead.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

SizedFont::SizedFont(cairo_font_face_t* face, double size, const cairo_font_options_t* options) {
    cairo_matrix_t fontMatrix, identity;
    // The font matrix scales by the size and the device matrix is the identity, so extents and
    // advances come out in points at that size.
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    font_.reset(cairo_scaled_font_create(face, &fontMatrix, &identity, options));
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(font_.get(), &extents);
    ascent_ = extents.ascent;
    descent_ = extents.descent;
}

const GlyphInfo& SizedFont::glyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    // UTF-8 of one code point, for cairo's lookup.
    char utf8[5] = {};
    int n = 0;
    // Values past the Unicode range are looked up as U+FFFD but remembered under the value asked
    // for.
    char32_t cp = codepoint > 0x10ffff ? U'\uFFFD' : codepoint;
    if (cp < 0x80) {
        utf8[n++] = char(cp);
    } else if (cp < 0x800) {
        utf8[n++] = char(0xc0 | (cp >> 6));
        utf8[n++] = char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        utf8[n++] = char(0xe0 | (cp >> 12));
        utf8[n++] = char(0x80 | ((cp >> 6) & 0x3f));
        utf8[n++] = char(0x80 | (cp & 0x3f));
    } else {
        // Four bytes for the rest: U+1F600 becomes F0 9F 98 80.
        utf8[n++] = char(0xf0 | (cp >> 18));
        utf8[n++] = char(0x80 | ((cp >> 12) & 0x3f));
        utf8[n++] = char(0x80 | ((cp >> 6) & 0x3f));
        utf8[n++] = char(0x80 | (cp & 0x3f));
    }
    GlyphInfo info;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // Only the first glyph of the result is kept. If none comes back, the entry keeps index 0 and
    // advance 0 and is memoised like any other, so the lookup is not repeated.
    if (cairo_scaled_font_text_to_glyphs(font_.get(), 0, 0, utf8, n, &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        info.index = glyphs[0].index;
        cairo_text_extents_t extents{};
        cairo_scaled_font_glyph_extents(font_.get(), glyphs, 1, &extents);
        info.advance = extents.x_advance;
    }
    cairo_glyph_free(glyphs);
    // The returned reference stays valid as the map grows, since unordered_map never moves its
    // elements.
    return glyphs_.emplace(codepoint, info).first->second;
}

namespace {

// Grey antialiasing for both option sets; the caller owns the result and destroys it.
cairo_font_options_t* makeOptions(cairo_hint_style_t hints, cairo_hint_metrics_t metrics) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, hints);
    cairo_font_options_set_hint_metrics(options, metrics);
    return options;
}

}  // namespace

FontCache::FontCache()
    : options_(makeOptions(CAIRO_HINT_STYLE_NONE, CAIRO_HINT_METRICS_OFF)),
      pixelOptions_(makeOptions(CAIRO_HINT_STYLE_FULL, CAIRO_HINT_METRICS_ON)) {}

FontCache::~FontCache() {
    // The caches go before the option sets they were built with.
    clear();
    cairo_font_options_destroy(options_);
    cairo_font_options_destroy(pixelOptions_);
}

void FontCache::clear() {
    // Sized fonts, keyed by face pointers, go before the faces those pointers name.
    sized_.clear();
    faces_.clear();
    fallbacks_.clear();
}

cairo_font_face_t* FontCache::fallback(bool bold, bool italic) {
    // One toy face per weight-and-slant pair, made on first request.
    auto& slot = fallbacks_[{bold, italic}];
    if (!slot)
        slot.reset(cairo_toy_font_face_create("sans-serif",
                                              italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                              bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL));
    return slot.get();
}

cairo_font_face_t* FontCache::face(const rt::MovieDef& movie, int fontId) {
    auto it = faces_.find(fontId);
    // A later request for the same id returns the face stored the first time, whether embedded or
    // fallback.
    if (it != faces_.end()) return it->second ? it->second.get() : nullptr;
    const rt::FontDef* def = movie.findAs<rt::FontDef>(fontId);
    FontFacePtr face = def ? loadEmbeddedFace(def->bytes) : nullptr;
    // The fallback gains a reference of its own, so faces_ and fallbacks_ each release one.
    if (!face) face.reset(cairo_font_face_reference(fallback(def && def->bold, def && def->italic)));
    cairo_font_face_t* raw = face.get();
    faces_.emplace(fontId, std::move(face));
    return raw;
}

SizedFont& FontCache::sized(cairo_font_face_t* face, double size) {
    // Keyed by the exact size. Each SizedFont measures with the unhinted options_, whatever the
    // draw options are.
    auto& slot = sized_[{face, size}];
    if (!slot) slot = std::make_unique<SizedFont>(face, size, options_);
    return *slot;
}

void releaseProcessCaches() {
    // Drops cairo's process-wide static caches.
    cairo_debug_reset_static_data();
    // fontconfig comes in with cairo's fallback faces; we do not link it ourselves, so its clean-up is
    // looked up in the running process and skipped where it is not loaded.
    void* symbol = dlsym(RTLD_DEFAULT, "FcFini");
    if (!symbol) return;
    void (*fini)() = nullptr;
    // The symbol's address is copied into a function pointer with memcpy, since ISO C++ has no
    // direct conversion from an object pointer to a function pointer.
    std::memcpy(&fini, &symbol, sizeof fini);
    fini();
}

}  // namespace render
