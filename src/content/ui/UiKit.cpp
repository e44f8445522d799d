/*
 * Builds interface objects in code: each builder makes a child of the object it is given, adds
 * components and returns a reference to the part its caller will go on to use. All of them rest on
 * element(), which supplies the object and its RectTransform. image() and the label builders put a
 * graphic on that, and the controls and the window are small trees of such pieces. A control's
 * component is added once its target graphic exists, so that it can be pointed at it.
 */
#include "content/ui/UiKit.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace content::ui {

using namespace engine;
using namespace engine::ui;

// The other builders fetch the RectTransform added here and use it without a null check, so it
// must stay on every element.
GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = parent.scene().createObject(name);
    go.transform().setParent(&parent.transform(), false);
    go.setLayer(5);  // "UI"
    go.addComponent<RectTransform>().place(anchor, pos, size);
    return go;
}

GameObject& stretched(GameObject& parent, const std::string& name) {
    // The anchor and the zero size are only starting values; the stretch() that follows sets the
    // real extent.
    GameObject& go = element(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    go.getComponent<RectTransform>()->stretch();
    return go;
}

Image& image(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
             float cornerRadius) {
    auto& img = element(parent, name, anchor, pos, size).addComponent<Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

namespace {
// Shared by Text and RichText, so T must have each of the members set below.
template <class T>
T& makeLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
             Vec2 size, float fontSize, TextAnchor align) {
    auto& t = element(parent, name, anchor, pos, size).addComponent<T>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = palette::text;
    t.raycastTarget = false;
    return t;
}
}  // namespace

Text& label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
            Vec2 size, float fontSize, TextAnchor align) {
    return makeLabel<Text>(parent, name, text, anchor, pos, size, fontSize, align);
}

RichText& richLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize, TextAnchor align) {
    return makeLabel<RichText>(parent, name, text, anchor, pos, size, fontSize, align);
}

Button& button(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 pos,
               Vec2 size, Color color, float fontSize) {
    // The corner radius follows the height: a button 120 high gets corners of 30.
    Image& face = image(parent, name, anchor, pos, size, color, size.y * 0.25f);
    GameObject& go = face.gameObject();
    auto& b = go.addComponent<Button>();
    b.targetGraphic = &face;
    // The size passed here gives way to the stretch() below, which ties the caption to the face.
    Text& text = label(go, "Label", caption, {0.5f, 0.5f}, {0, 0}, size, fontSize);
    text.getComponent<RectTransform>()->stretch();
    text.bold = true;
    return b;
}

Toggle& toggle(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 pos) {
    // A thumb's height: the whole row catches the tap, not just the box.
    GameObject& go = element(parent, name, anchor, pos, {700, 150});
    auto& row = go.addComponent<Image>();
    row.color = Color::clear();
    label(go, "Label", caption, {0.0f, 0.5f}, {24, 0}, {520, 90}, 44, TextAnchor::MiddleLeft)
        .getComponent<RectTransform>()
        ->pivot = {0.0f, 0.5f};
    Image& box = image(go, "Background", {1.0f, 0.5f}, {-70, 0}, {100, 100}, palette::panel, 20);
    // element() leaves the pivot on the anchor, here the row's right edge. With the pivot back in
    // the middle, -70 is the distance to the box's centre, so a box 100 wide ends 20 units short
    // of that edge.
    box.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    Image& check = image(box.gameObject(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {64, 64}, palette::accent, 12);
    check.raycastTarget = false;
    auto& t = go.addComponent<Toggle>();
    t.targetGraphic = &box;
    t.graphic = &check;
    return t;
}

// The track's inset centres a 24-unit band: a strip 100 high gives (100 - 24) / 2 = 38 above and
// below. A strip lower than 24 gets no inset instead of a negative one.
Slider& slider(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, float minValue,
               float maxValue) {
    GameObject& go = element(parent, name, anchor, pos, size);
    auto& hit = go.addComponent<Image>();
    hit.color = Color::clear();  // the whole strip takes the drag
    // A thin track and a round handle in the middle of a strip a thumb can take.
    const float trackInset = std::max(0.0f, (size.y - 24.0f) * 0.5f);
    // The handle is never taller than its strip and stops growing at 80; half of this as its
    // corner radius makes it a circle.
    const float knob = std::min(size.y, 80.0f);
    Image& track = image(go, "Background", {0.5f, 0.5f}, {0, 0}, {0, 0}, palette::panel, 12);
    track.getComponent<RectTransform>()->stretch(0, trackInset, 0, trackInset);
    track.raycastTarget = false;
    GameObject& fillArea = stretched(go, "Fill Area");
    // The same insets as the track's, so that the fill lies exactly over it.
    fillArea.getComponent<RectTransform>()->stretch(0, trackInset, 0, trackInset);
    Image& fill = image(fillArea, "Fill", {0.5f, 0.5f}, {0, 0}, {0, 0}, palette::button, 12);
    fill.raycastTarget = false;
    GameObject& handleArea = stretched(go, "Handle Slide Area");
    Image& handle =
        image(handleArea, "Handle", {0.5f, 0.5f}, {0, 0}, {knob, knob}, palette::text, knob * 0.5f);
    handle.raycastTarget = false;
    auto& s = go.addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.targetGraphic = &handle;
    s.fillRect = fill.getComponent<RectTransform>();
    s.handleRect = handle.getComponent<RectTransform>();
    return s;
}

GameObject& window(GameObject& canvas, const std::string& name, Vec2 size, const std::string& panelName) {
    GameObject& root = stretched(canvas, name);
    root.getComponent<RectTransform>()->bleed = true;
    // The dimmer catches every touch, so nothing behind an open window reacts.
    root.addComponent<Image>().color = palette::dimmer;
    image(root, panelName, {0.5f, 0.5f}, {0, 0}, size, palette::window, 36);
    // Switched off only after the panel is in place; the caller shows the window by activating the
    // returned root.
    root.setActive(false);
    return root;
}

}  // namespace content::ui
