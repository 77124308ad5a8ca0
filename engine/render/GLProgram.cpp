/*
 * Builds shader programs from kept source text, rebuilds them when the GL context changes, and
 * stores uniform values and shared programs by name. GLProgram compares its recorded context
 * generation with the current one to tell whether its linked program is still usable.
 * GLProgramState holds values for a program, and GLProgramCache creates the built-in programs on
 * first request. Created objects are autoreleased, so whoever keeps one must hold a reference.
 */
#include "engine/render/GLProgram.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

// ---------------------------------------------------------------------------
// GLProgram
// ---------------------------------------------------------------------------

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
  auto* p = new (std::nothrow) GLProgram();
  if (!p) return nullptr;
  p->vertexSource_ = vertexSource;
  p->fragmentSource_ = fragmentSource;
  // Without a current context the build is put off to shaderProgram, so a source error then shows
  // up there and not as a null result here.
  if (gl::GLContext::current() && !p->build()) {
    log("shader: program does not build: %s", p->error_.c_str());
    delete p;
    return nullptr;
  }
  p->autorelease();
  return p;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
  FileUtils& files = FileUtils::getInstance();
  std::string vertexPath = files.fullPathForFilename(vertexFile);
  std::string fragmentPath = files.fullPathForFilename(fragmentFile);
  if (vertexPath.empty() || fragmentPath.empty()) {
    log("shader: missing file \"%s\"", (vertexPath.empty() ? vertexFile : fragmentFile).c_str());
    return nullptr;
  }
  return createWithByteArrays(files.getStringFromFile(vertexPath), files.getStringFromFile(fragmentPath));
}

GLProgram::~GLProgram() {
  // A program of a context that is gone is simply forgotten.
  if (program_ && generation_ != gl::GLContext::generation()) program_->abandon();
}

// The generation is recorded on failure too, which ties failed_ to this context and keeps
// shaderProgram from compiling the same bad source on each call.
bool GLProgram::build() {
  program_ = gl::ShaderProgram::create(vertexSource_, fragmentSource_, &error_);
  generation_ = gl::GLContext::generation();
  failed_ = !program_;
  return !failed_;
}

void GLProgram::updateUniforms() {}

// Call it for each use instead of keeping the pointer: a program built in generation 1 is dropped
// and built again once the context is generation 2. Without a context it returns null and changes
// nothing.
gl::ShaderProgram* GLProgram::shaderProgram() {
  if (!gl::GLContext::current()) return nullptr;
  if (generation_ != gl::GLContext::generation()) {
    if (program_) program_->abandon();  // belongs to a dead context
    program_.reset();
    // A failure in the old context says nothing about the new one, so the sources get another try.
    failed_ = false;
  }
  if (!program_ && !failed_) {
    if (!build()) log("shader: program does not build: %s", error_.c_str());
  }
  return program_.get();
}

// ---------------------------------------------------------------------------
// GLProgramState
// ---------------------------------------------------------------------------

GLProgramState* GLProgramState::create(GLProgram* program) {
  if (!program) return nullptr;
  auto* s = new (std::nothrow) GLProgramState();
  if (!s) return nullptr;
  s->program_ = program;
  s->autorelease();
  return s;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
  static std::map<const GLProgram*, std::pair<WeakRef<GLProgram>, RefPtr<GLProgramState>>> shared;
  if (!program) return nullptr;
  // Drop states whose program died (the address may be reused).
  for (auto it = shared.begin(); it != shared.end();) {
    it = it->second.first.get() ? std::next(it) : shared.erase(it);
  }
  auto it = shared.find(program);
  // Callers asking for the same program get the same state, so a uniform set by one is seen by the
  // others.
  if (it != shared.end()) return it->second.second.get();
  GLProgramState* state = create(program);
  if (state) shared[program] = {WeakRef<GLProgram>(program), RefPtr<GLProgramState>(state)};
  return state;
}

// Setting a name again replaces the stored value and its type: an int set after a float leaves an
// int in the variant.
void GLProgramState::setUniformFloat(const std::string& name, float value) { uniforms_[name] = value; }
void GLProgramState::setUniformInt(const std::string& name, int value) { uniforms_[name] = value; }
void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) { uniforms_[name] = value; }
void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
  uniforms_[name] = Vec4{x, y, z, w};
}
void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
  // The stored reference keeps the texture alive until the name is set again or the state is
  // destroyed.
  uniforms_[name] = RefPtr<Texture2D>(texture);
}

// ---------------------------------------------------------------------------
// GLProgramCache
// ---------------------------------------------------------------------------

GLProgramCache& GLProgramCache::getInstance() {
  static GLProgramCache cache;
  return cache;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
  // Looked up before the built-in names, so a program added under a built-in name takes its place.
  auto it = programs_.find(name);
  if (it != programs_.end()) return it->second.get();
  // The built-in programs share this vertex shader and differ only in the fragment shader chosen
  // below.
  const char* vertex = gl::ShaderProgram::positionTextureColorVertex();
  const char* fragment = nullptr;
  if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR)
    fragment = gl::ShaderProgram::positionTextureColorFragment();
  if (name == GLProgram::SHADER_NAME_POSITION_GRAYSCALE) fragment = gl::ShaderProgram::greyscaleFragment();
  if (name == GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST)
    fragment = gl::ShaderProgram::alphaTestFragment();
  if (!fragment) {
    log("shader: no built-in program named \"%s\"", name.c_str());
    return nullptr;
  }
  GLProgram* program = GLProgram::createWithByteArrays(vertex, fragment);
  // The cache's reference outlives the autorelease. A failed build is not stored, so the next
  // request tries again.
  if (program) programs_[name] = program;
  return program;
}

// Replaces a program already stored under the name; null is ignored and leaves the old entry.
void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
  if (program) programs_[name] = program;
}

// Programs retained elsewhere live on, but the next request for a built-in name makes a new
// object.
void GLProgramCache::clear() { programs_.clear(); }

}  // namespace engine
