#include "render/cache/DrawingSignature.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/SimpleButton.h"
#include "runtime/TextField.h"

namespace render {

namespace {

// FNV-1a over the bytes fed in.
class Hasher {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    template <typename T>
    void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void text(std::string_view s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void hashFilters(Hasher& h, const rt::PlaceProps& p) {
    h.value(p.filters.size());
    for (const rt::Filter& f : p.filters) {
        h.value(f.kind);
        h.value(f.blurX);
        h.value(f.blurY);
        h.value(f.passes);
        h.value(f.matrix);
    }
}

void hashProps(Hasher& h, const rt::PlaceProps& p) {
    h.value(p.matrix.a);
    h.value(p.matrix.b);
    h.value(p.matrix.c);
    h.value(p.matrix.d);
    h.value(p.matrix.tx);
    h.value(p.matrix.ty);
    h.value(p.colorTransform);
    hashFilters(h, p);
    h.value(p.blend);
    h.value(p.cacheAsBitmap);
    h.value(p.ratio);
    h.value(p.clipDepth);
    h.value(p.visible);
}

void hashObject(Hasher& h, const rt::DisplayObject& o, bool isRoot);

// Which object shows it is left out: a timeline that puts a new instance of the same drawing in place
// shows the same pixels, and pictures are kept by what they show.
void hashContent(Hasher& h, const rt::DisplayObject& o) {
    h.value(o.characterId());
    h.value(o.depth());
    if (const auto* field = dynamic_cast<const rt::TextField*>(&o)) {
        h.text(field->text());
    } else if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        h.value(button->state());
        for (const rt::DisplayObject* child : button->visibleChildren()) hashObject(h, *child, false);
    } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        // A clip's frame number is left out: its children say all it shows, and a clip that moves on
        // through frames showing the same thing (a ball carried along by a script) keeps its picture.
        h.value(container->children().size());
        for (const auto& child : container->children()) hashObject(h, *child, false);
    }
}

void hashObject(Hasher& h, const rt::DisplayObject& o, bool isRoot) {
    if (isRoot) {
        hashFilters(h, o.props());
        h.value(o.props().ratio);
    } else {
        hashProps(h, o.props());
    }
    hashContent(h, o);
}

}  // namespace

std::uint64_t subtreeSignature(const rt::DisplayObject& root) {
    Hasher h;
    hashObject(h, root, true);
    return h.result();
}

std::uint64_t displaySignature(const rt::DisplayObject& root) {
    Hasher h;
    hashObject(h, root, false);
    return h.result();
}

}  // namespace render
