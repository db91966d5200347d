/*
 * Lets nodes draw into a texture and hands the pixels on as a sprite, an image or a PNG file.
 * target_ draws straight into the store of texture_; begin() and end() make it the current
 * renderer target and take it away again, while drawNode() also passes it to the node directly.
 * The functions at the end capture the running scene: captureRunningScene() goes through a
 * RenderTexture, saveScreenshot() through a Renderer of its own.
 */
#include "engine/render/RenderTexture.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/PixelBuffers.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

const char* const kTag = "RenderTexture";

// A transparent texture of w x h (0 x 0 for a bad size) whose rows lie upright, the way
// the target draws them.
RefPtr<Texture2D> drawingTexture(int w, int h) {
    // One bad side empties both, so -1 x 50 becomes 0 x 0. A negative side cast to size_t would
    // ask for an enormous buffer.
    if (w <= 0 || h <= 0) w = h = 0;
    Texture2D* texture =
        Texture2D::newWithData(PixelBuffers::take(size_t(w) * size_t(h) * 4), w, h);
    texture->setStoredBottomUp(true);
    // The RefPtr takes its own reference before the one from newWithData is released; the other
    // way round the texture would be destroyed here.
    RefPtr<Texture2D> held(texture);
    texture->release();
    return held;
}

}  // namespace

RenderTexture* RenderTexture::create(int w, int h) {
    // Past the largest picture side the pixels would not fit in memory: an empty target
    // keeps the caller going instead.
    if (w > Image::kMaxSide || h > Image::kMaxSide) {
        logWrite(LogPriority::Error, kTag,
                 "size " + std::to_string(w) + " x " + std::to_string(h) + " larger than " +
                     std::to_string(Image::kMaxSide) + " x " + std::to_string(Image::kMaxSide) +
                     "; empty");
        w = h = 0;
    }
    auto* rt = new RenderTexture(w, h);
    if (!rt->init()) {
        // Not autoreleased yet, so nothing else would free it.
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

// The target takes its size from the texture and not from w and h, because drawingTexture() may
// have cut both to 0.
RenderTexture::RenderTexture(int w, int h)
    : texture_(drawingTexture(w, h)),
      target_(texture_->drawingStore(), texture_->getPixelsWide(), texture_->getPixelsHigh()) {}

RenderTexture::~RenderTexture() {
    // A node destroyed between begin() and end() must withdraw its target, or the renderer would
    // keep a pointer to a dead one.
    if (drawing_) Renderer::removeCurrent(&target_);
}

bool RenderTexture::init() {
    const int w = target_.width(), h = target_.height();
    setContentSize(Size(float(w), float(h)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
    // The middle of the content, in the node's own space: (50, 25) for a picture of 100 x 50.
    sprite_->setPosition(Vec2(w / 2.0f, h / 2.0f));
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    if (drawing_) {
        logWrite(LogPriority::Warn, kTag, "begin() while already drawing; ignored");
        return;
    }
    drawing_ = true;
    target_.setSkippedTexture(texture_.get());
    Renderer::pushCurrent(&target_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Also runs when begin() was ignored, and then wipes what the open pass has drawn so far.
    target_.clear(Color4F(r, g, b, a));
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    Renderer::removeCurrent(&target_);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    target_.clear(Color4F(r, g, b, a));
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (drawing_) {
        node->visit(target_, AffineTransform::IDENTITY);
        return;
    }
    // The node gets the target as an argument, yet it is made current too, so that drawing code in
    // the subtree finds the same state as between begin() and end().
    begin();
    node->visit(target_, AffineTransform::IDENTITY);
    end();
}

bool RenderTexture::saveToFile(const std::string& name, Format format, bool isRGBA) {
    if (format != Format::PNG) {
        logWrite(LogPriority::Error, kTag, "only PNG can be saved: " + name);
        return false;
    }
    // The name is appended as it stands, so the writable path has to end with a separator.
    const std::string path =
        FileUtils::isAbsolutePath(name) ? name : FileUtils::getInstance()->getWritablePath() + name;
    // Synchronous and atomic: the file is whole once this returns true.
    return Image::savePng(target_.getData(), target_.width(), target_.height(), isRGBA, path);
}

Image* RenderTexture::newImage() const {
    Image* image = Image::create();
    image->retain();
    image->initWithRawData(target_.getData(), target_.width(), target_.height());
    return image;
}

namespace utils {

RenderTexture* captureRunningScene() {
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    // A fractional window size is cut to whole pixels: 1280.5 gives 1280.
    RenderTexture* rt = RenderTexture::create(int(win.width), int(win.height));
    Scene* scene = director->getRunningScene();
    if (!scene) return rt;
    rt->beginWithClear(0, 0, 0, 1);
    // Without arguments visit() draws into the current target, which beginWithClear() has just
    // set.
    scene->visit();
    rt->end();
    return rt;
}

bool saveScreenshot(const std::string& path) {
    // Only saved, never shown: drawn into a target of its own, with no texture or node.
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const int w = int(win.width), h = int(win.height);
    // Tested before the Renderer is built with that size. Unlike create(), which falls back to an
    // empty picture, this reports failure.
    if (w > Image::kMaxSide || h > Image::kMaxSide) {
        logWrite(LogPriority::Error, kTag, "screenshot larger than the largest picture: " + path);
        return false;
    }
    Renderer target(w, h);
    // With no running scene a file is still written, from the target as it was constructed.
    if (Scene* scene = director->getRunningScene()) {
        target.clear(Color4F(0, 0, 0, 1));
        scene->visit(target, AffineTransform::IDENTITY);
    }
    const std::string full =
        FileUtils::isAbsolutePath(path) ? path : FileUtils::getInstance()->getWritablePath() + path;
    return Image::savePng(target.getData(), w, h, true, full);
}

}  // namespace utils

}  // namespace eng
