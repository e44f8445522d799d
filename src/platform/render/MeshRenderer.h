#pragma once
// Draws a mesh with a material at its object's pose.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    using ListedAs = MeshRenderer;  // the scene keeps the live ones at hand: Scene::live<MeshRenderer>()

    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : mesh(std::move(mesh)), sharedMaterial_(std::move(material)) {}

    MeshPtr mesh;
    bool castShadows = true;

    // The material this renderer owns: the first call copies the shared one, so that changing it
    // (a level's water colour, say) never leaks into other objects built from the same template.
    Material& material();
    const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(MaterialPtr material) {
        sharedMaterial_ = std::move(material);
        ownsMaterial_ = false;
    }
    // Gives the renderer a material of its own: material() returns this one from now on, uncopied, so
    // whoever made it keeps reaching the material the renderer draws with.
    void setMaterial(MaterialPtr material) {
        sharedMaterial_ = std::move(material);
        ownsMaterial_ = sharedMaterial_ != nullptr;
    }

private:
    MaterialPtr sharedMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
