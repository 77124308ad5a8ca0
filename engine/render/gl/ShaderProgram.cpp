/*
 * Turns a pair of GLSL sources into a linked program object and feeds it its uniforms. create()
 * sends each source through prepareSource() and compile(), links the two shaders and looks up the
 * standard uniform locations once, so drawing needs no name lookups for them. A caller then runs
 * use() before setStandardUniforms(), because glUniform calls write to the program in use. The
 * built-in vertex source writes v_color and v_texCoord, which each built-in fragment source reads,
 * so it pairs with any of them.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <vector>

#include "engine/render/gl/GL.h"

namespace engine::gl {

namespace {

// Shaders written for GL ES (precision qualifiers) compile on desktop GL when
// the qualifiers are defined away; the #version line, if any, must stay first.
std::string prepareSource(const std::string& source) {
  // GL_ES is predefined by GLSL ES compilers, so there the block is skipped and the qualifiers
  // keep their meaning.
  static const char* kPrelude = "#ifndef GL_ES\n#define lowp\n#define mediump\n#define highp\n#endif\n";
  size_t start = source.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
    size_t eol = source.find('\n', start);
    // A source that ends on its #version line gets a newline first, or the prelude would continue
    // that directive.
    if (eol == std::string::npos) return source + "\n" + kPrelude;
    return source.substr(0, eol + 1) + kPrelude + source.substr(eol + 1);
  }
  return std::string(kPrelude) + source;
}

// Returns 0 on failure, with the shader object already deleted, so the caller has nothing to free
// for a failed stage.
GLuint compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  std::string text = prepareSource(source);
  const char* ptr = text.c_str();
  glShaderSource(shader, 1, &ptr, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is allocated, so message.data() is a valid empty string even when the
    // driver reports a log length of 0.
    std::vector<char> message(length > 0 ? length : 1, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + message.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::create(const std::string& vertexSource,
                                                     const std::string& fragmentSource, std::string* error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return nullptr;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // The vertex shader compiled but no program owns it yet, so it must be deleted by hand.
    glDeleteShader(vs);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute bindings take effect at link time, so they come before glLinkProgram. Binding a name
  // the shader lacks is no error: the built-in vertex source declares three of these six.
  glBindAttribLocation(program, kPosition, "a_position");
  glBindAttribLocation(program, kColor, "a_color");
  glBindAttribLocation(program, kTexCoord, "a_texCoord");
  glBindAttribLocation(program, kNormal, "a_normal");
  glBindAttribLocation(program, kBlendWeight, "a_blendWeight");
  glBindAttribLocation(program, kBlendIndex, "a_blendIndex");
  glLinkProgram(program);
  // Deleting an attached shader only flags it; GL frees it together with the program. Doing this
  // before the status check covers both the success and the failure path.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(length > 0 ? length : 1, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(message.size()), nullptr, message.data());
    if (error) *error = std::string("link: ") + message.data();
    glDeleteProgram(program);
    return nullptr;
  }
  std::unique_ptr<ShaderProgram> result(new ShaderProgram());
  result->program_ = program;
  result->mvp_ = glGetUniformLocation(program, "u_MVPMatrix");
  result->texture_ = glGetUniformLocation(program, "u_texture");
  result->time_ = glGetUniformLocation(program, "u_time");
  result->alphaThreshold_ = glGetUniformLocation(program, "u_alphaThreshold");
  return result;
}

ShaderProgram::~ShaderProgram() {
  // program_ is 0 after abandon(), which keeps the destructor from calling into a context that is
  // gone.
  if (program_) glDeleteProgram(program_);
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::uniformLocation(const std::string& name) const {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int location = glGetUniformLocation(program_, name.c_str());
  // A result of -1 is stored as well, so asking again for a missing uniform costs a map lookup and
  // no GL query.
  uniforms_.emplace(name, location);
  return location;
}

// Each location is -1 when the linked program lacks that uniform, and the call is skipped. For t =
// 2 the time vector is (0.2, 2, 4, 8).
void ShaderProgram::setStandardUniforms(const float mvp[16], float t, float alphaThreshold) const {
  if (mvp_ >= 0) glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp);
  if (texture_ >= 0) glUniform1i(texture_, 0);
  if (time_ >= 0) glUniform4f(time_, t / 10.0f, t, t * 2.0f, t * 4.0f);
  if (alphaThreshold_ >= 0) glUniform1f(alphaThreshold_, alphaThreshold);
}

const char* ShaderProgram::positionTextureColorVertex() {
  return R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";
}

const char* ShaderProgram::positionTextureColorFragment() {
  return R"(#version 120
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";
}

// The weights add up to 1, so white stays white, while pure green becomes a grey of 0.587. Alpha
// passes through unchanged.
const char* ShaderProgram::greyscaleFragment() {
  return R"(#version 120
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  vec4 c = v_color * texture2D(u_texture, v_texCoord);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";
}

// The comparison includes equality: with a threshold of 0.5, an alpha of exactly 0.5 is discarded.
// A threshold of 0 still drops fully transparent pixels.
const char* ShaderProgram::alphaTestFragment() {
  return R"(#version 120
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  vec4 c = v_color * texture2D(u_texture, v_texCoord);
  if (c.a <= u_alphaThreshold) discard;
  gl_FragColor = c;
}
)";
}

}  // namespace engine::gl
