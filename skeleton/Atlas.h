#pragma once

#include <memory>
#include <string>
#include <vector>

namespace skel {

// One picture of an atlas.
struct AtlasPage {
    std::string name;  // the picture file, relative to the atlas
    int width = 0, height = 0;
    std::string format;
    std::string minFilter, magFilter;
    std::string repeat;  // "none", "x", "y" or "xy"
    bool premultipliedAlpha = false;
};

// A named rectangle on a page. `width`/`height` are the packed size (before rotation);
// the original size and offset describe whitespace that the packer stripped.
struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::getPages()
    int x = 0, y = 0;
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int degrees = 0;  // 0 or 90 (older files say true/false), 4.0 files may also give 270
    int index = -1;
};

// The atlas text that the animation editor's packer writes: blocks of a page line and its
// fields, followed by region lines with their fields, pages separated by blank lines.
// Both the older field form (xy, size, orig, offset) and the newer one (bounds, offsets)
// are read; unknown fields are skipped. Pictures are not loaded: nothing draws them.
class Atlas {
public:
    // Null on malformed text or an atlas without pages, with the reason in `error`
    // (when given). Logs nothing.
    static std::shared_ptr<Atlas> parse(const std::string& text, std::string* error = nullptr);
    // Resolves the file through the engine's search paths. Logs nothing.
    static std::shared_ptr<Atlas> createFromFile(const std::string& file,
                                                 std::string* error = nullptr);

    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    // The first region with that name; null when absent.
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace skel
