#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Definitions.h"
#include "runtime/Events.h"
#include "runtime/Geometry.h"

namespace rt {

class DisplayObjectContainer;
class MovieClip;
class Player;
class Stage;
struct LoaderInfo;

// Anything on the display list: its place in the tree, its transform and look, and its lifetime token.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- where it is
    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    MovieClip* root() const;  // the main timeline this object is shown under, null when off the stage
    LoaderInfo* loaderInfo() const;
    Player* player() const { return player_; }
    int depth() const { return depth_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- what it is
    const CharacterDef* definition() const { return definition_; }
    int characterId() const { return definition_ ? definition_->id : 0; }
    virtual std::string_view typeName() const = 0;

    // --- position and scale, as scripts see them
    double x() const { return props_.matrix.txPoints(); }
    double y() const { return props_.matrix.tyPoints(); }
    void setX(double points);  // kept in whole twips, cut toward zero
    void setY(double points);
    double scaleX() const;
    double scaleY() const;
    void setScaleX(double factor);
    void setScaleY(double factor);

    // --- the full look
    const PlaceProps& props() const { return props_; }
    const Matrix& matrix() const { return props_.matrix; }
    void setMatrix(const Matrix& matrix);
    void setColorTransform(const ColorTransform& transform);
    void setProps(const PlaceProps& props);
    bool visible() const { return props_.visible; }

    // The matrix from this object's space to the stage's.
    Matrix concatenatedMatrix() const;
    // The box of what this object draws, in its own space; nothing drawn gives none.
    virtual std::optional<Rect> localBounds() const { return std::nullopt; }

    // Tells the stage that the picture changed.
    void invalidate() const;

    // Watches this object's lifetime: expired once it is destroyed.
    std::weak_ptr<const void> lifeToken() const { return life_; }

    // --- bookkeeping of the timeline that placed it (0: not placed by a timeline)
    int placedAtFrame() const { return placedAtFrame_; }
    const PlaceProps& timelineProps() const { return timelineProps_; }
    void applyTimelineProps(const PlaceProps& props);

    // Set by the player and containers only.
    void attach(Player* player, const CharacterDef* definition);
    void setParent(DisplayObjectContainer* parent, int depth) {
        parent_ = parent;
        depth_ = depth;
    }
    void setPlacedAtFrame(int frame) { placedAtFrame_ = frame; }

private:
    Player* player_ = nullptr;
    const CharacterDef* definition_ = nullptr;
    DisplayObjectContainer* parent_ = nullptr;
    int depth_ = 0;
    std::string name_;
    PlaceProps props_;
    int placedAtFrame_ = 0;
    PlaceProps timelineProps_;
    std::shared_ptr<const int> life_;
};

// A shape, morph shape, static text or bitmap: drawn from its definition, with no behaviour.
class Graphic final : public DisplayObject {
public:
    std::string_view typeName() const override { return "Shape"; }
    std::optional<Rect> localBounds() const override;
};

}  // namespace rt
