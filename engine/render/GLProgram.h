#pragma once
// Shader programs for drawing nodes, and their per-program uniform values.
//
// A program is made from vertex and fragment sources (or files found through
// the search paths) and linked with the standard attributes: a_position,
// a_color, a_texCoord, a_normal, a_blendWeight, a_blendIndex. The standard
// uniforms u_MVPMatrix, u_texture (unit 0), u_time and u_alphaThreshold are
// set by the renderer. Built-in programs are shared by name through
// GLProgramCache.
//
// When a GL context is current, creation compiles at once and fails on a
// compile or link error; without one (null renderer) the sources are kept
// and compiled on first use.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace gl {
class ShaderProgram;
}
class GLProgram : public Ref {
 public:
  static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
  static constexpr const char* SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";
  static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST =
      "ShaderPositionTextureColorAlphaTest";

  // Autoreleased; nullptr when a file is missing or the program does not build.
  static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
  static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);

  ~GLProgram() override;

  // Looks the standard uniforms up again (after a re-link). Harmless to call.
  void updateUniforms();
  // The driver's message of the last failed build ("" when none).
  const std::string& getErrorLog() const { return error_; }

  // --- GL backend only ----------------------------------------------------
  // The linked program for the current context; nullptr if it fails to build.
  gl::ShaderProgram* shaderProgram();

 private:
  GLProgram() = default;
  bool build();

  std::string vertexSource_;
  std::string fragmentSource_;
  std::string error_;
  std::unique_ptr<gl::ShaderProgram> program_;
  unsigned generation_ = 0;
  bool failed_ = false;
};

// Uniform values that go with one program on one node (custom shaders).
class GLProgramState : public Ref {
 public:
  // Autoreleased; a new state each call (the state belongs to its user).
  static GLProgramState* create(GLProgram* program);
  // The shared state of a program (one per program).
  static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);

  GLProgram* getGLProgram() const { return program_.get(); }

  void setUniformFloat(const std::string& name, float value);
  void setUniformInt(const std::string& name, int value);
  void setUniformVec2(const std::string& name, const Vec2& value);
  void setUniformVec4(const std::string& name, float x, float y, float z, float w);
  // Bound to texture unit 1, 2, ... in order of first setting.
  void setUniformTexture(const std::string& name, Texture2D* texture);

  struct Vec4 {
    float x, y, z, w;
  };
  using Uniform = std::variant<float, int, Vec2, Vec4, RefPtr<Texture2D>>;
  const std::map<std::string, Uniform>& uniforms() const { return uniforms_; }

 private:
  GLProgramState() = default;
  RefPtr<GLProgram> program_;
  std::map<std::string, Uniform> uniforms_;
};

// Built-in programs by name (see the SHADER_NAME_* constants).
class GLProgramCache {
 public:
  static GLProgramCache& getInstance();
  GLProgram* getGLProgram(const std::string& name);
  void addGLProgram(GLProgram* program, const std::string& name);
  // Drops every program (tests switching contexts may keep them: programs
  // rebuild themselves for a new context).
  void clear();

 private:
  std::map<std::string, RefPtr<GLProgram>> programs_;
};

}  // namespace engine
