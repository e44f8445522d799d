/*
 * Keeps target descriptions and one shared pool of temporaries. getTemporary() hands out a free
 * entry of exactly matching size and depth or adds one, releaseTemporary() frees it for the next
 * request, and endFrame() reclaims what is still out and drops entries long idle. A pointer handed
 * out is therefore good only within its frame.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/Screen.h"

namespace engine {
namespace {

int nextId() {
    static int id = RenderTexture::kScreenId;
    // Incremented first, so ids start at 1 and do not meet the screen's 0.
    return ++id;
}

struct Pooled {
    // Held by pointer so that the address callers keep stays put when the vector grows or erases.
    std::unique_ptr<RenderTexture> target;
    bool inUse = false;
    int idleFrames = 0;
};

std::vector<Pooled>& pool() {
    static std::vector<Pooled> p;
    return p;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : RenderTexture(nextId(), width, height, depthBits, false) {}

RenderTexture::RenderTexture(int id, int width, int height, int depthBits, bool temporary)
    : id_(id),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depthBits_(std::max(depthBits, 0)),
      temporary_(temporary) {}

RenderTexture RenderTexture::screen() {
    return RenderTexture(kScreenId, screen::width(), screen::height(), 24, false);
}

Vec4 RenderTexture::texelSize() const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // An unflipped 200 by 100 target gives (0.005, 0.01, 200, 100); flipped, the second value is
    // -0.01.
    return {1.0f / w, (flipped ? -1.0f : 1.0f) / h, w, h};
}

RenderTexture* RenderTexture::getTemporary(int width, int height, int depthBits) {
    // Clamped as the constructor does, or a request for 0 by 0 would never match the 1 by 1 entry
    // made for it.
    width = std::max(width, 1);
    height = std::max(height, 1);
    depthBits = std::max(depthBits, 0);
    for (Pooled& p : pool()) {
        const RenderTexture& t = *p.target;
        if (p.inUse || t.width_ != width || t.height_ != height || t.depthBits_ != depthBits) continue;
        p.inUse = true;
        p.idleFrames = 0;
        p.target->flipped = false;
        return p.target.get();
    }
    pool().push_back(
        {std::unique_ptr<RenderTexture>(new RenderTexture(nextId(), width, height, depthBits, true)), true,
         0});
    return pool().back().target.get();
}

void RenderTexture::releaseTemporary(RenderTexture* target) {
    if (!target || !target->temporary_) return;
    for (Pooled& p : pool()) {
        if (p.target.get() == target) {
            p.inUse = false;
            return;
        }
    }
}

int RenderTexture::temporariesInUse() {
    return static_cast<int>(
        std::count_if(pool().begin(), pool().end(), [](const Pooled& p) { return p.inUse; }));
}

int RenderTexture::endFrame(int staleFrames) {
    int leaked = 0;
    for (Pooled& p : pool()) {
        leaked += p.inUse ? 1 : 0;
        p.inUse = false;
        // Only a handout resets the count. A target last used in frame N ends it at 1, so with
        // staleFrames 60 it goes at the end of frame N + 60.
        ++p.idleFrames;
    }
    std::erase_if(pool(), [staleFrames](const Pooled& p) { return p.idleFrames > staleFrames; });
    return leaked;
}

}  // namespace engine
