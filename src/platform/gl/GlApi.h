#pragma once
// The OpenGL entry points: libepoxy's loader on the desktop. In the browser the GL is WebGL 2, which
// emscripten's OpenGL ES 3 headers reach directly; the few desktop calls the backend makes are given
// their WebGL meaning here.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstdio>

// The GL version as libepoxy reports it, major * 10 + minor: WebGL 2 is OpenGL ES 3.0, so 30.
inline int epoxy_gl_version() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

// Not in OpenGL ES: a shader's one output takes location 0 there anyway.
inline void glBindFragDataLocation(GLuint, GLuint, const GLchar*) {}
#else
#include <epoxy/gl.h>
#endif
