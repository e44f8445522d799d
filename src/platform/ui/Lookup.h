#pragma once
// Finding interface objects by their "A/B" path under a parent, and the few things done to what is
// found: read a component, set a label's text, show or hide. Every call takes a missing parent or a
// missing child in its stride (it finds nothing and changes nothing), so a screen built without one of
// its parts still runs.

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::ui {

// The object at `path` under `parent`; null when either is missing.
GameObject* child(const GameObject* parent, std::string_view path);
inline GameObject* child(const Ref<GameObject>& parent, std::string_view path) {
    return child(parent.get(), path);
}

// The object's component of type T; null without the object or the component.
template <class T>
T* component(GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}
template <class T>
T* component(const GameObject* parent, std::string_view path) {
    return component<T>(child(parent, path));
}
template <class T>
T* component(const Ref<GameObject>& parent, std::string_view path) {
    return component<T>(child(parent, path));
}

// Sets the text of the plain or rich label on `label`.
void setText(GameObject* label, const std::string& text);
inline void setText(const GameObject* parent, std::string_view path, const std::string& text) {
    setText(child(parent, path), text);
}
inline void setText(const Ref<GameObject>& parent, std::string_view path, const std::string& text) {
    setText(child(parent, path), text);
}

// The text of the plain or rich label on `label`; empty without one.
std::string textOf(GameObject* label);

void show(GameObject* object, bool shown);
inline void show(const Ref<GameObject>& object, bool shown) {
    show(object.get(), shown);
}
inline void show(const GameObject* parent, std::string_view path, bool shown) {
    show(child(parent, path), shown);
}
inline void show(const Ref<GameObject>& parent, std::string_view path, bool shown) {
    show(child(parent, path), shown);
}

}  // namespace engine::ui
