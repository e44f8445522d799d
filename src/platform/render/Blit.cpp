/*
 * Each blit appends one Copy command to a single record shared by the whole program, so call order
 * becomes replay order. A common helper fills in the textures and material, then the caller sets
 * the pass or taps.
 */
#include "platform/render/Blit.h"

namespace engine {

namespace detail {
FrameRecord& frameRecordForWriting() {
    static FrameRecord record;
    return record;
}
}  // namespace detail

const FrameRecord& frameRecord() {
    return detail::frameRecordForWriting();
}

// The pointers lead into `commands`, so they go stale once that list grows or is cleared.
std::vector<const RenderCommand*> FrameRecord::copies() const {
    std::vector<const RenderCommand*> out;
    for (const RenderCommand& c : commands)
        if (c.kind == RenderCommand::Kind::Copy) out.push_back(&c);
    return out;
}

namespace graphics {
namespace {
// Use the returned reference before the next append, which may move the list's storage.
RenderCommand& copy(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    RenderCommand& c = detail::frameRecordForWriting().commands.emplace_back();
    c.kind = RenderCommand::Kind::Copy;
    c.source = source;
    c.destination = destination;
    if (material) c.material = *material;
    return c;
}
}  // namespace

void blit(const RenderTexture& source, RenderTexture& destination) {
    copy(source, destination, nullptr);
}

void blit(const RenderTexture& source, RenderTexture& destination, const Material* material, int pass) {
    copy(source, destination, material).pass = pass;
}

void blitFourTap(const RenderTexture& source, RenderTexture& destination, const Material* material,
                 const std::array<Vec2, 4>& offsets) {
    // `pass` stays at its default of -1, so every pass runs.
    RenderCommand& c = copy(source, destination, material);
    c.taps = 4;
    c.offsets = offsets;
}

}  // namespace graphics
}  // namespace engine
