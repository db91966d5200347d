#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/BlendFunc.h"
#include "engine/core/Node.h"

namespace eng {

class Texture2D;

// A picture on a node: content size = the picture's size (or the texture rectangle),
// anchor (0.5, 0.5). The texture is never null; an empty texture draws nothing and has
// size 0. The sprite keeps its texture alive.
class Sprite : public Node {
public:
    // Autoreleased, with an empty texture: size (0, 0).
    static Sprite* create();
    // Autoreleased; the file is resolved through the search paths (absolute paths kept).
    // A missing or bad picture gives an empty sprite (the texture cache logs it).
    static Sprite* create(const std::string& file);
    // Autoreleased; the picture cropped to `rect` (in pixels of the picture).
    static Sprite* create(const std::string& file, const Rect& rect);
    // Autoreleased; a null texture gives an empty sprite.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    ~Sprite() override;

    // The size follows the new picture.
    void setTexture(const std::string& file);
    // Null is taken as the empty texture. The size follows the new picture.
    void setTexture(Texture2D* texture);
    // Never null. Not owned by the caller.
    Texture2D* getTexture() const { return texture_; }
    // The part of the picture shown, in pixels; sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;

protected:
    Sprite();
    bool initWithTexture(Texture2D* texture, const Rect* rect);

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace eng
