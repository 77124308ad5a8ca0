#pragma once
// A linked GLSL program with the engine's standard attribute slots and
// uniform names, so every program (built-in or from files) takes the same
// vertices and the same per-frame state.
//
// Attributes (bound before linking):   a_position 0, a_color 1, a_texCoord 2,
//                                      a_normal 3, a_blendWeight 4, a_blendIndex 5
// Standard uniforms (set when present): u_MVPMatrix (mat4), u_texture (sampler, unit 0),
//                                      u_time (vec4: t/10, t, 2t, 4t), u_alphaThreshold (float)

#include <memory>
#include <string>
#include <unordered_map>

namespace engine::gl {

class ShaderProgram {
 public:
  enum Attribute : unsigned {
    kPosition = 0,
    kColor = 1,
    kTexCoord = 2,
    kNormal = 3,
    kBlendWeight = 4,
    kBlendIndex = 5
  };

  // Compiles and links; on failure returns nullptr and puts the driver's
  // message in *error (when given).
  static std::unique_ptr<ShaderProgram> create(const std::string& vertexSource,
                                               const std::string& fragmentSource,
                                               std::string* error = nullptr);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Forgets the GL object without deleting it (its context is gone).
  void abandon() { program_ = 0; }

  unsigned id() const { return program_; }
  void use() const;

  // -1 when the program has no such active uniform. Cached.
  int uniformLocation(const std::string& name) const;

  // Sets the standard uniforms this program uses (program must be in use).
  void setStandardUniforms(const float mvp[16], float timeSeconds, float alphaThreshold) const;

  // Built-in sources (desktop GLSL 1.20).
  static const char* positionTextureColorVertex();
  static const char* positionTextureColorFragment();
  static const char* greyscaleFragment();
  static const char* alphaTestFragment();

 private:
  ShaderProgram() = default;
  unsigned program_ = 0;
  int mvp_ = -1, texture_ = -1, time_ = -1, alphaThreshold_ = -1;
  mutable std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine::gl
