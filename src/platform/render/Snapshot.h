#pragma once
// Pictures of models, drawn on the processor: the shop's item pictures and the fish of the level-end
// window are the game's own meshes seen from the side. Drawing them here rather than on the GPU keeps
// them the same bytes in every build (window, headless, browser) and needs no context to exist.
//
// The subject is framed to fit: an orthographic view along `viewDirection`, scaled so the parts' extent
// fills the picture less its margin, centred. The background is transparent; edges are smoothed by
// drawing at twice the size and averaging.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine {

class GameObject;

// One mesh of the subject, at its pose in the subject's own space.
struct SnapshotPart {
    MeshPtr mesh;
    Mat4 model{1.0f};
    Color color = Color::white();  // times the mesh's vertex colours and the texture
    TexturePtr texture;            // optional; sampled with the mesh's uvs when it has pixels
};

struct SnapshotView {
    int width = 256;
    int height = 128;
    Vec3 viewDirection = axis::left;  // where the eye looks: the default sees the subject's right side
    Vec3 up = axis::up;
    Vec3 lightDirection = normalized(Vec3(0.3f, -1.0f, 0.5f));  // where the light travels
    Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
    Color light{0.75f, 0.73f, 0.68f, 1.0f};
    float margin = 0.06f;           // of each side of the picture left clear
    Color outline{0, 0, 0, 0.55f};  // the silhouette's rim; alpha 0 draws none
};

// The picture, named `name`, at the view's size. Parts without a mesh and empty meshes are skipped; with
// nothing to draw the picture is all transparent.
TexturePtr snapshot(const std::vector<SnapshotPart>& parts, const SnapshotView& view, std::string name);
// The same, drawn only when its pixels are first read: a headless run that never shows it never pays.
TexturePtr lazySnapshot(std::vector<SnapshotPart> parts, const SnapshotView& view, std::string name);
// Draws into `picture` at its own size, over whatever it held.
void drawSnapshot(Texture& picture, const std::vector<SnapshotPart>& parts, const SnapshotView& view);

// The mesh renderers at and below `root` (active ones only, unless `includeInactive`), each posed
// relative to root and coloured by its material's main colour and texture.
std::vector<SnapshotPart> snapshotParts(const GameObject& root, bool includeInactive = false);

}  // namespace engine
