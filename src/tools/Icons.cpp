// Writes the web app's icons, painted by the game's own picture code: icon-192.png, icon-512.png and the
// maskable icon-maskable-512.png into the folder given. Run at build time; exits 1, saying which file, when
// one cannot be written.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/models/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: apnea_icons FOLDER\n");
        return 2;
    }
    struct Icon {
        int size;
        content::IconShape shape;
        const char* name;
    };
    for (const Icon& wanted : {Icon{192, content::IconShape::AsIs, "icon-192.png"},
                               Icon{512, content::IconShape::AsIs, "icon-512.png"},
                               Icon{512, content::IconShape::Maskable, "icon-maskable-512.png"}}) {
        const int size = wanted.size;
        const engine::TexturePtr icon = content::appIcon(size, wanted.shape);
        const std::string path = std::string(argv[1]) + "/" + wanted.name;
        // The texture's rows run from the bottom; a PNG's from the top.
        const std::size_t row = static_cast<std::size_t>(size) * 4;
        std::vector<std::uint8_t> top(row * static_cast<std::size_t>(size));
        for (int y = 0; y < size; ++y)
            std::memcpy(&top[row * static_cast<std::size_t>(size - 1 - y)], &icon->pixels()[row * y], row);
        if (!stbi_write_png(path.c_str(), size, size, 4, top.data(), static_cast<int>(row))) {
            std::fprintf(stderr, "apnea_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
