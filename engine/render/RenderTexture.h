#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/draw/Renderer.h"

namespace eng {

class Image;
class Sprite;
class Texture2D;

// An off-screen picture that nodes are drawn into between begin() and end(). Between
// them, node->visit() (or drawNode) draws the node's subtree with the node's own
// transform only, origin at the bottom-left of the picture; passes accumulate. The node
// itself shows its picture through its sprite, centred on its position.
//
// Its texture holds the rows bottom first, as a GL render target does: the own sprite is
// flipped vertically to show it upright, and a sprite made from the texture shows it
// upside down unless flipped back. The texture is the drawing target itself (one buffer,
// stored upright and read bottom up), so it shows what is drawn at once, as a texture
// attached to a GL frame buffer does.
class RenderTexture : public Node {
public:
    enum class Format { PNG, JPEG };

    // Autoreleased, transparent, w × h pixels (negative sizes taken as 0; a side over
    // Image::kMaxSide gives an empty texture and a logged error).
    static RenderTexture* create(int w, int h);

    // Makes this the current target of Node::visit(). Not allowed while already begun
    // (ignored, logged).
    void begin();
    // begin(), then clear to the colour (components 0..1, written as they are, as a GL
    // clear does; (0, 0, 0, 0) is transparent).
    void beginWithClear(float r, float g, float b, float a);
    // Stops drawing. Ignored when not begun.
    void end();
    // Fills the picture with a colour; allowed at any time.
    void clear(float r, float g, float b, float a);
    // Draws the node's subtree with its own transform only. Outside begin/end it is a
    // single pass of its own.
    void drawNode(Node* node);
    bool isDrawing() const { return drawing_; }

    int getPixelsWide() const { return target_.width(); }
    int getPixelsHigh() const { return target_.height(); }
    // Owned by the render texture (a child of it).
    Sprite* getSprite() const { return sprite_; }
    // Owned by the render texture; shared with any sprite made from it.
    Texture2D* getTexture() const { return texture_.get(); }
    // The drawing target, upright (row 0 at the top). Valid while the node lives.
    const Renderer& getRenderer() const { return target_; }
    // Premultiplied pixel at (x, y from the bottom); transparent outside.
    Color4B getPixel(int x, int y) const { return target_.getPixelAt(x, y); }

    // Writes the picture (upright, straight alpha; RGB over black when !isRGBA) into the
    // writable folder, or to `name` itself when absolute, atomically. Returns false
    // (and leaves nothing partial) on failure; JPEG is not supported and fails. A cached
    // texture of that path is dropped, so the next load shows the new file.
    bool saveToFile(const std::string& name, Format format = Format::PNG, bool isRGBA = true);
    // A new image of the picture, premultiplied, upright. The caller owns the one
    // reference (release it).
    Image* newImage() const;

    ~RenderTexture() override;

protected:
    RenderTexture(int w, int h);
    bool init() override;

private:
    RefPtr<Texture2D> texture_;  // holds the pixels; made before the target that draws into them
    Renderer target_;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
};

namespace utils {
// Draws the running scene into a new window-sized render texture (autoreleased) over
// opaque black, as the screen would show it. Transparent when no scene runs.
RenderTexture* captureRunningScene();
// Captures the running scene and saves it as PNG at `path` (absolute, or under the
// writable folder); false on failure.
bool saveScreenshot(const std::string& path);
}  // namespace utils

}  // namespace eng
