/*
 * Each helper copes with a null object, so calls chain: a missing parent makes child() return
 * null, which setText and show then ignore and textOf turns into an empty string.
 */
#include "platform/ui/Lookup.h"

#include "platform/ui/Text.h"

namespace engine::ui {

GameObject* child(const GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void setText(GameObject* label, const std::string& text) {
    if (auto* t = component<Text>(label)) t->text = text;
}

std::string textOf(GameObject* label) {
    const auto* t = component<Text>(label);
    return t ? t->text : std::string();
}

void show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace engine::ui
