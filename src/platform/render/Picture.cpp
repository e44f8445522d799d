/*
 * Carries photographs between raw RGBA pixels, PNG bytes and textures. A framebuffer-style buffer
 * is shrunk to a size limit by fitPicture, encodePng turns the result into bytes, decodePng reads
 * such bytes back, and pictureTexture makes the pixels drawable. Between these steps a picture is
 * tightly packed, four bytes to a pixel with the top row first; bottom-up input is turned over on
 * the way in and texture rows on the way out.
 */
#include "platform/render/Picture.h"

#include <algorithm>
#include <cstring>

// stb's reader and writer compiled here, private to this file: the system's libstb (and the browser
// build's) need not carry the reader, and no other object sees these symbols.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// The PNG writer's output callback: `context` is the std::string that encodePng passes in, and
// appending keeps the result right however many pieces the bytes come in.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// An invalid picture gives an empty string, and so does a failed write, since the callback then
// never runs.
std::string encodePng(const Picture& picture) {
    if (!picture.valid()) return {};
    // Works on a copy so the caller's pixels keep their alpha, while the saved image is opaque
    // whatever the alpha channel held.
    std::vector<std::uint8_t> opaque = picture.rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    std::string out;
    stbi_write_png_to_func(appendBytes, &out, picture.width, picture.height, 4, opaque.data(),
                           picture.width * 4);
    return out;
}

// On failure `problem` gets a phrase without a subject, such as "is too large", for the caller to
// put a name in front of; on success it is left untouched.
std::optional<Picture> decodePng(std::string_view bytes, std::string& problem) {
    // The limit of 2^30 bytes keeps the length within the int that stb takes.
    if (bytes.size() > static_cast<std::size_t>(1) << 30) {
        problem = "is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so the dimensions can be refused before memory for the full pixels is
    // allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        problem = "is not a PNG picture";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        problem = "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than a photograph";
        return std::nullopt;
    }
    // The final 4 makes stb expand grey, palette or RGB images to RGBA; `channels` still reports
    // the file's own count and plays no part in the copy below.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        problem = std::string("cannot be decoded (") + (why ? why : "unknown") + ")";
        return std::nullopt;
    }
    Picture picture;
    picture.width = w;
    picture.height = h;
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return picture;
}

// Shrinks by averaging blocks of source pixels, keeping the proportions and never enlarging. Null
// or empty input, or a limit below 1, returns a default Picture.
Picture fitPicture(const std::uint8_t* rgba, int width, int height, bool bottomUp, int maxWidth,
                   int maxHeight) {
    Picture out;
    if (!rgba || width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return out;
    // The tighter limit wins: 1600x1200 into 400x400 gives k = min(1, 0.25, 0.333) = 0.25, so
    // 400x300. A 2000x1 strip would get height 0, which the max below raises to 1.
    const double k =
        std::min({1.0, static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height});
    out.width = std::max(1, static_cast<int>(width * k));
    out.height = std::max(1, static_cast<int>(height * k));
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // Each block ends where the next begins, so every source row counts once: 5 rows into 2
        // give rows 0-1 and 2-4. The product is taken in 64 bits because row times height can
        // overflow an int.
        const int y0 = static_cast<int>(static_cast<long long>(y) * height / out.height);
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * width / out.width);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / out.width));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                // Output rows run from the top, so a bottom-up source is read from its last row
                // backwards.
                const int row = bottomUp ? height - 1 - sy : sy;
                const std::uint8_t* p = rgba + (static_cast<std::size_t>(row) * width + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
            // Adding n / 2 rounds to nearest instead of down: a sum of 11 over 4 pixels gives 13 /
            // 4 = 3, not 2.
            for (int c = 0; c < 4; ++c)
                o[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

TexturePtr pictureTexture(Picture picture, std::string name) {
    // Read before `picture` is moved into the callback below, which then owns the pixels. An empty
    // picture still gets a 1x1 texture, and the callback leaves its pixels unset.
    const int w = std::max(1, picture.width), h = std::max(1, picture.height);
    auto texture =
        std::make_shared<Texture>(std::move(name), w, h, [picture = std::move(picture)](Texture& t) {
            if (!picture.valid()) return;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const std::uint8_t* p =
                        &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
                    // Texture rows run from the bottom.
                    t.setPixel(x, picture.height - 1 - y,
                               {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
                }
        });
    // Without this, filtering at an edge could blend in colour from the opposite side of the
    // photograph.
    texture->repeat = false;
    return texture;
}

}  // namespace engine
