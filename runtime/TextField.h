#pragma once

#include <string>

#include "runtime/DisplayObject.h"

namespace rt {

// A text box whose string a script may replace; the new text keeps the field's format.
class TextField final : public DisplayObject {
public:
    std::string_view typeName() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);

    const TextFieldDef* fieldDefinition() const { return static_cast<const TextFieldDef*>(definition()); }
    std::optional<Rect> localBounds() const override;

    // Called by the player when the field is placed.
    void initialise(const TextFieldDef& def) { text_ = def.text; }

private:
    std::string text_;
};

}  // namespace rt
