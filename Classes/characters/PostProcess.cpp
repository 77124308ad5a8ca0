/*
 * Sets up a shader program, an off-screen texture and a sprite that shows the texture through that
 * program. init must succeed before draw is called, because draw uses the render texture without
 * checking it. Since the sprite and the render texture share one texture, each draw changes what
 * the sprite shows without touching the sprite.
 */
#include "characters/PostProcess.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

using namespace engine;

PostProcess* PostProcess::create(const std::string& vertexFile, const std::string& fragmentFile) {
  return createRef<PostProcess>(vertexFile, fragmentFile);
}

bool PostProcess::init(const std::string& vertexFile, const std::string& fragmentFile) {
  if (!Layer::init()) return false;
  _program = GLProgram::createWithFilenames(vertexFile, fragmentFile);
  if (!_program) {
    log("PostProcess: shader program from %s and %s could not be made", vertexFile.c_str(),
        fragmentFile.c_str());
    return false;
  }
  _programState = GLProgramState::getOrCreateWithGLProgram(_program.get());
  _program->updateUniforms();

  Size window = Director::getInstance()->getWinSize();
  // The casts drop any fraction, so the texture gets whole-number dimensions: 1136.5 becomes 1136.
  _renderTexture = RenderTexture::create(static_cast<float>(static_cast<int>(window.width)),
                                         static_cast<float>(static_cast<int>(window.height)),
                                         RenderTexture::PixelFormat::RGBA8888);
  if (!_renderTexture) {
    log("PostProcess: no render texture for a window of %.1f x %.1f", window.width, window.height);
    return false;
  }
  Texture2D* texture = _renderTexture->getTexture();
  _sprite = Sprite::createWithTexture(texture);
  // The rectangle takes the texture's real pixel size, so the sprite covers the whole texture.
  _sprite->setTextureRect(
      Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())));
  _sprite->setAnchorPoint(Vec2::ZERO);
  _sprite->setPosition(Vec2::ZERO);
  // Render targets hold their bottom row first.
  _sprite->setFlippedY(true);
  _sprite->setGLProgram(_program.get());
  _sprite->setGLProgramState(_programState.get());
  addChild(_sprite);
  return true;
}

void PostProcess::draw(Layer* layer) {
  // Everything visited between begin and end goes into the texture instead of the screen.
  _renderTexture->beginWithClear(0, 0, 0, 0);
  _renderTexture->visitNode(layer);
  _renderTexture->end();
}
