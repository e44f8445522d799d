/*
 * Turns GLSL source into a linked program and records which uniforms it reads. Program::build
 * compiles both stages, links them, writes the defaults and then reads every float and matrix
 * value back into the uniform list, in that order, so the list holds the state a draw can return
 * to. The setters search that list by name and write to whichever program is current, so use() has
 * to come before set().
 */
#include "platform/gl/Program.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

// GL has separate queries for shaders and programs, so the flag must match the kind of object
// passed in.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 when there is no log; the minimum of 1
    // keeps the buffer non-empty. A length of 12 means 11 characters and a null, which the loop
    // below strips.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 after deleting it here and writing the log to
// `error` if one was given.
GLuint compile(GLenum stage, const std::string& source, const std::string& label, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error)
            *error = label + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") +
                     infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<Program> Program::build(const std::string& vertex, const std::string& fragment,
                                        const std::string& label, std::string* error,
                                        const std::vector<UniformDefault>& defaults) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, label, error);
    if (!vs) return nullptr;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, label, error);
    // The vertex shader already exists at this point and no program owns it yet, so it has to be
    // deleted by hand.
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Fixed attribute slots, so one vertex layout serves every program.
    glBindAttribLocation(id, 0, "a_Position");
    glBindAttribLocation(id, 1, "a_Normal");
    glBindAttribLocation(id, 2, "a_UV");
    glBindAttribLocation(id, 3, "a_Color");
    glBindFragDataLocation(id, 0, "fragColor");
    // Attribute and output slots only take effect at link time, so the bindings above must come
    // first.
    glLinkProgram(id);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = label + " (link): " + infoLog(id, true);
        glDeleteProgram(id);
        return nullptr;
    }

    // The constructor is private, so std::make_unique cannot reach it. Once id_ is set the
    // destructor owns the GL program.
    std::unique_ptr<Program> p(new Program());
    p->id_ = id;
    p->label_ = label;
    // Uniforms are set and read back on the program in use (WebGL reads none other).
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(id);
    // Has to run before the read-back loop below, or the recorded initial values would be GL's and
    // not these defaults.
    for (const UniformDefault& d : defaults) {
        const GLint at = glGetUniformLocation(id, d.name.c_str());
        if (at < 0) continue;  // declared but not read: the compiler dropped it
        switch (d.components) {
            case 1:
                glUniform1fv(at, 1, glm::value_ptr(d.value));
                break;
            case 2:
                glUniform2fv(at, 1, glm::value_ptr(d.value));
                break;
            case 3:
                glUniform3fv(at, 1, glm::value_ptr(d.value));
                break;
            default:
                glUniform4fv(at, 1, glm::value_ptr(d.value));
                break;
        }
    }
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        Uniform u;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &length, &u.size, &u.type, name);
        u.name.assign(name, static_cast<std::size_t>(length));
        if (u.name.starts_with("gl_")) continue;
        // GL reports an array by its first element: "_TapOffsets[0]" (14 characters) becomes
        // "_TapOffsets" (11), the name callers ask for.
        if (u.name.ends_with("[0]")) u.name.resize(u.name.size() - 3);
        u.location = glGetUniformLocation(id, u.name.c_str());
        // Members of uniform blocks have no location and cannot be set through glUniform.
        if (u.location < 0) continue;
        // Only float vectors and 4x4 matrices are read back; other types keep the defaults in
        // Uniform. For an array this reads the first element alone.
        switch (u.type) {
            case GL_FLOAT:
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4:
                glGetUniformfv(id, u.location, glm::value_ptr(u.initial));
                break;
            case GL_FLOAT_MAT4:
                glGetUniformfv(id, u.location, glm::value_ptr(u.initialMatrix));
                break;
            default:
                break;
        }
        p->uniforms_.push_back(std::move(u));
    }
    glUseProgram(static_cast<GLuint>(previous));
    return p;
}

// If the program is still in use, GL puts off the deletion until another one replaces it.
Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// A linear search by name; array names must be given without "[0]".
GLint Program::location(std::string_view name) const {
    for (const Uniform& u : uniforms_)
        if (u.name == name) return u.location;
    return -1;
}

// 0 is a valid location, so the test is >= 0 and not a plain truth test.
void Program::set(std::string_view name, float v) const {
    if (const GLint at = location(name); at >= 0) glUniform1f(at, v);
}
// Overload choice matters: GL rejects an integer write to a float uniform, so pass 1.0f and not 1
// for a float. Samplers take this one.
void Program::set(std::string_view name, int v) const {
    if (const GLint at = location(name); at >= 0) glUniform1i(at, v);
}
void Program::set(std::string_view name, Vec2 v) const {
    if (const GLint at = location(name); at >= 0) glUniform2f(at, v.x, v.y);
}
void Program::set(std::string_view name, Vec3 v) const {
    if (const GLint at = location(name); at >= 0) glUniform3f(at, v.x, v.y, v.z);
}
void Program::set(std::string_view name, Vec4 v) const {
    if (const GLint at = location(name); at >= 0) glUniform4f(at, v.x, v.y, v.z, v.w);
}
// No transpose: glm stores matrices by column, as GL expects.
void Program::set(std::string_view name, const Mat4& v) const {
    if (const GLint at = location(name); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine::gl
