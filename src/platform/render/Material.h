/*
 * Holds the look of a surface as a shader name plus seven maps, one per kind of value, keyed by
 * property name. Setters write straight into their map and getters look there, giving a fallback
 * when the name is absent. The main colour and texture calls are shorthands that go through the
 * same maps under fixed names, and the const map views let a reader walk what was set.
 */
#pragma once
// A material: a shader name and named properties. The game sets properties by name; the backend binds
// the ones its shader reads and ignores the rest.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace engine {

// Copying a material copies its maps, so a property set on the copy afterwards does not show in
// the original.
class Material {
public:
    // The names the backend's standard shaders read.
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kDetailTex = "_DetailTex";

    explicit Material(std::string shader = "Standard") : shader_(std::move(shader)) {}
    // Takes only the shader's name and keeps no reference to the Shader object.
    explicit Material(const Shader& shader) : shader_(shader.name()) {}

    const std::string& shader() const { return shader_; }
    void setShader(std::string shader) { shader_ = std::move(shader); }
    std::string name;

    // Setting a name again replaces the value of that type; the same name in another type's map is
    // left alone.
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    float getFloat(const std::string& property, float fallback = 0.0f) const;
    void setVector(const std::string& property, Vec4 value) { vectors_[property] = value; }
    Vec4 getVector(const std::string& property, Vec4 fallback = Vec4(0.0f)) const;
    void setMatrix(const std::string& property, const Mat4& value) { matrices_[property] = value; }
    Mat4 getMatrix(const std::string& property) const;  // identity when unset
    void setColor(const std::string& property, Color value) { colors_[property] = value; }
    Color getColor(const std::string& property, Color fallback = Color::white()) const;
    void setTexture(const std::string& property, TexturePtr texture) {
        textures_[property] = std::move(texture);
    }
    // A default-constructed TexturePtr when unset.
    TexturePtr getTexture(const std::string& property) const;
    void setTextureOffset(const std::string& property, Vec2 offset) { textureOffsets_[property] = offset; }
    Vec2 getTextureOffset(const std::string& property) const;
    void setTextureScale(const std::string& property, Vec2 scale) { textureScales_[property] = scale; }
    Vec2 getTextureScale(const std::string& property) const;  // (1, 1) when unset
    bool hasProperty(const std::string& property) const;

    // The main colour and texture, as most game code touches them.
    Color color() const { return getColor(kColor); }
    void setColor(Color value) { setColor(kColor, value); }
    TexturePtr mainTexture() const { return getTexture(kMainTex); }
    void setMainTexture(TexturePtr texture) { setTexture(kMainTex, std::move(texture)); }
    Vec2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
    // The offset is filed under the texture's name in a map of its own, so it outlasts a change of
    // texture.
    void setMainTextureOffset(Vec2 offset) { setTextureOffset(kMainTex, offset); }

    // References to the live maps, not snapshots: later setters show through them, and they must
    // not outlive the material.
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& vectors() const { return vectors_; }
    const std::map<std::string, Mat4>& matrices() const { return matrices_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, TexturePtr>& textures() const { return textures_; }

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, Mat4> matrices_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, Vec2> textureOffsets_;
    std::map<std::string, Vec2> textureScales_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
