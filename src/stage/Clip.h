// A clip of the display tree: named children in order, placement, alpha, visibility, mouse
// settings, colour transform, a drawing layer, optional text, and the frames of the symbol it was
// made from, with the script bound to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Color.h"
#include "stage/Events.h"
#include "stage/Geometry.h"
#include "stage/Graphics.h"
#include "stage/TextField.h"

namespace stage {

class Stage;
class Module;
class Script;
struct SymbolDef;

class Clip : public EventDispatcher, public std::enable_shared_from_this<Clip> {
public:
    // Clips are made by the stage (Stage::makeClip, Stage::instantiate) so that each knows its
    // stage and the module it belongs to.
    Clip(Stage& stage, std::shared_ptr<Module> module);
    ~Clip() override;

    Stage& stage() const { return *stage_; }
    // The module whose artwork or code made this clip; empty for clips of the stage itself.
    const std::shared_ptr<Module>& module() const { return module_; }

    // --- names and children ---
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Clip* parent() const { return parent_; }
    std::size_t numChildren() const { return children_.size(); }
    Clip* childAt(std::size_t index) const;
    const std::vector<std::shared_ptr<Clip>>& children() const { return children_; }
    // The first direct child of that name, or null.
    Clip* child(std::string_view name) const;
    // A descendant by a path of instance names, "mainMenu_mc/btnUnit2"; a loader's content is
    // reached through the loader's own name, "loader/mainMenu_mc".
    Clip* find(std::string_view path) const;
    // Adds on top; a child that has a parent is taken from it first.
    void addChild(std::shared_ptr<Clip> child);
    // Inserts at `index` (clamped to the number of children).
    void addChildAt(std::shared_ptr<Clip> child, std::size_t index);
    // Takes the child away and hands it back; null when it is not a child.
    std::shared_ptr<Clip> removeChild(Clip& child);
    std::optional<std::size_t> childIndex(const Clip& child) const;
    void setChildIndex(Clip& child, std::size_t index);
    bool contains(const Clip& descendant) const;
    // Whether the clip hangs, through its parents, from the stage.
    bool onStage() const;

    // --- placement ---
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    // Size in the parent's coordinates: the artwork's bounds times the scale. Setting one sets the
    // scale; a clip with no artwork keeps its scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    Transform transform() const { return {scaleX_, scaleY_, x_, y_}; }
    // From this clip's coordinates to the stage's.
    Transform toStage() const;
    Point localToGlobal(Point p) const { return toStage().apply(p); }
    // Empty when the clip or a parent has a scale of 0.
    std::optional<Point> globalToLocal(Point p) const;
    // The box around the clip's artwork and all its children, in `space`'s coordinates; empty when
    // there is no artwork at all.
    std::optional<Rect> bounds(const Clip& space) const;
    // Whether the two clips' boxes, compared in stage coordinates, share some area.
    bool overlaps(const Clip& other) const;
    // Whether the clip's own drawing or text box (children not included) covers a point given in
    // the clip's coordinates.
    bool ownContentContains(Point local) const;

    // --- mouse ---
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool on);
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool on);
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool on);
    // Where, in the clip's own coordinates, the clip and everything inside it may take the mouse;
    // a point outside goes to what lies beneath, whatever is drawn there. Empty: anywhere.
    const std::optional<Rect>& mouseArea() const { return mouseArea_; }
    void setMouseArea(std::optional<Rect> area);
    // One control to the mouse: a hit on any of its parts is a hit on the clip, and the hand shows.
    void makeButton() {
        setMouseChildren(false);
        setHandCursor(true);
    }
    // Artwork leaves (shapes, images, static text) are not targets themselves: a hit on them is a
    // hit on their parent.
    bool interactive() const { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }

    // --- colour ---
    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& t);
    void setBrightness(double b) { setColorTransform(ColorTransform::brightness(b)); }
    void setTint(std::uint32_t color, double amount = 1) { setColorTransform(ColorTransform::tint(color, amount)); }

    // --- drawing and text ---
    // Taking this reference marks what the clip covers as changed, so draw through it at once
    // rather than keeping it for later.
    Graphics& graphics();
    const Graphics& graphics() const { return graphics_; }
    // Null unless the clip is a text field. Taking this pointer marks the clip as changed, as
    // graphics() does.
    TextField* text();
    const TextField* text() const { return text_.get(); }
    TextField& makeText();

    // --- frames ---
    int currentFrame() const { return frame_; }
    int totalFrames() const;
    bool playing() const { return playing_; }
    void stop() { playing_ = false; }
    // Stops this clip and every clip inside it.
    void stopAll();
    void play() { playing_ = true; }
    // Going to a frame removes the placed children that do not stand on it, creates those that do
    // and are missing (each fully set up), then runs this clip's frame script, all before it
    // returns. Frames outside 1..totalFrames are clamped.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void nextFrame();

    // --- script ---
    Script* script() const { return script_.get(); }
    template <class T>
    T* script() const {
        return dynamic_cast<T*>(script_.get());
    }

    // --- dragging ---
    // Follows the pointer, keeping the offset it has now; `bounds` limits the clip's position, in
    // its parent's coordinates.
    void startDrag(std::optional<Rect> bounds = std::nullopt);
    void stopDrag();

    // Called by the stage on each tick for clips that play.
    void advanceFrame();

protected:
    // Called before each change to what the clip shows: the stage marks the area the clip covers
    // now, and at the end of the frame the area it covers then.
    void touch();
    void listenersChanged(EventType type) override;

private:
    friend class Stage;
    void setFrame(int frame, bool run);
    // `onTop`: the clip is being built and its children come in order, so each goes on top.
    void placeChild(std::size_t placementIndex, bool onTop = false);
    void detachFromParent();
    static void announceOnStage(Clip& clip);

    Stage* stage_;
    std::shared_ptr<Module> module_;
    std::string name_;
    Clip* parent_ = nullptr;
    std::vector<std::shared_ptr<Clip>> children_;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true, mouseChildren_ = true, handCursor_ = false, interactive_ = true;
    std::optional<Rect> mouseArea_;
    ColorTransform color_;
    Graphics graphics_;
    std::unique_ptr<TextField> text_;

    // Frames: the symbol this clip was made from, and which placement each placed child came from.
    const SymbolDef* symbol_ = nullptr;
    int frame_ = 1;
    bool playing_ = false;
    std::vector<std::pair<std::size_t, std::weak_ptr<Clip>>> placed_;
    std::unique_ptr<Script> script_;
    // Changed since the stage last took its damage, which then reads what the clip covers.
    bool damagePending_ = false;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace stage
