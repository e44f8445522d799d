/*
 * The size lives in one function-local static, created on first use, which setSize replaces and
 * width and height read back.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace engine::screen {
namespace {
struct Size {
    int width = 1920;
    int height = 1080;
};
Size& size() {
    static Size s;
    return s;
}
}  // namespace

int width() {
    return size().width;
}

int height() {
    return size().height;
}

void setSize(int width, int height) {
    size() = {std::max(width, 1), std::max(height, 1)};
}

}  // namespace engine::screen
