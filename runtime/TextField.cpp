/*
 * Replaces a field's text, invalidating only on a real change, and takes its bounds from its
 * definition.
 */
#include "runtime/TextField.h"

namespace rt {

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

std::optional<Rect> TextField::localBounds() const {
    if (const TextFieldDef* def = fieldDefinition()) return def->bounds;
    return std::nullopt;
}

}  // namespace rt
