#include "engine/render/RenderTexture.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {
const char* const kTag = "RenderTexture";
}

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
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture(int w, int h) : target_(w, h) {}

RenderTexture::~RenderTexture() {
    if (drawing_) Renderer::removeCurrent(&target_);
}

bool RenderTexture::init() {
    const int w = target_.width(), h = target_.height();
    Texture2D* texture = Texture2D::newWithData(std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0), w, h);
    texture_ = texture;
    texture->release();
    setContentSize(Size(float(w), float(h)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_ = Sprite::createWithTexture(texture);
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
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
    target_.clear(Color4F(r, g, b, a));
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    Renderer::removeCurrent(&target_);
    syncTexture();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    target_.clear(Color4F(r, g, b, a));
    if (!drawing_) syncTexture();
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (drawing_) {
        node->visit(target_, AffineTransform::IDENTITY);
        return;
    }
    begin();
    node->visit(target_, AffineTransform::IDENTITY);
    end();
}

void RenderTexture::syncTexture() {
    uint8_t* dst = texture_->getMutableData();
    const uint8_t* src = target_.getData();
    if (!dst || !src) return;
    const int w = target_.width(), h = target_.height();
    const size_t stride = size_t(w) * 4;
    // The texture keeps the bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + size_t(y) * stride, src + size_t(h - 1 - y) * stride, stride);
}

bool RenderTexture::saveToFile(const std::string& name, Format format, bool isRGBA) {
    if (format != Format::PNG) {
        logWrite(LogPriority::Error, kTag, "only PNG can be saved: " + name);
        return false;
    }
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
    RenderTexture* rt = RenderTexture::create(int(win.width), int(win.height));
    Scene* scene = director->getRunningScene();
    if (!scene) return rt;
    rt->beginWithClear(0, 0, 0, 1);
    scene->visit();
    rt->end();
    return rt;
}

bool saveScreenshot(const std::string& path) {
    // Only saved, never shown: drawn into a target of its own, with no texture or node.
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const int w = int(win.width), h = int(win.height);
    if (w > Image::kMaxSide || h > Image::kMaxSide) {
        logWrite(LogPriority::Error, kTag, "screenshot larger than the largest picture: " + path);
        return false;
    }
    Renderer target(w, h);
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
