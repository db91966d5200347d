#include "engine/image/TextureCache.h"

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {
const char* const kTag = "TextureCache";
TextureCache* g_instance = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& name) const {
    if (name.empty() || textures_.count(name)) return name;
    return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (!fullPath.empty()) {
        auto it = textures_.find(fullPath);
        if (it != textures_.end()) return it->second;
    }

    std::vector<uint8_t> bytes;
    std::string reason;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    std::optional<ImageProblem> problem;
    if (fullPath.empty() || !FileUtils::getInstance()->readFile(fullPath, bytes)) {
        const bool missing = fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath);
        if (missing) problem = ImageProblem::Missing;
        reason = "cannot find picture";
    } else if (!Image::decodePng(bytes.data(), bytes.size(), pixels, w, h, &reason)) {
        problem = ImageProblem::Undecodable;
        reason = "cannot decode picture (" + reason + ")";
    } else {
        // The cache's own reference, not autoreleased, so removeUnusedTextures can tell
        // at once whether anything else holds the texture.
        Texture2D* texture = Texture2D::newWithData(std::move(pixels), w, h);
        texture->setPath(fullPath);
        textures_[fullPath] = texture;
        loggedFailures_.erase(fullPath);
        return texture;
    }

    // Not cached: a picture written later under the same name must be found then.
    const std::string& key = fullPath.empty() ? fileName : fullPath;
    RefPtr<Texture2D> standIn;
    if (problem && missingProvider_) standIn = missingProvider_(fileName, *problem);
    const bool replaced = standIn && !standIn->isEmpty();
    // A missing picture with a stand-in is expected (a host without the art); one that
    // cannot be decoded is a fault either way.
    if ((!replaced || problem == ImageProblem::Undecodable) && loggedFailures_.insert(key).second)
        logWrite(LogPriority::Error, kTag, reason + ": " + (fileName.empty() ? "(empty name)" : key));
    if (replaced) {
        // Kept alive to the end of the frame, like the empty texture, whatever the provider
        // does with its own reference.
        standIn->retain();
        standIn->autorelease();
        return standIn.get();
    }
    return Texture2D::createEmpty(key);
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    texture->retain();
    removeTextureForKey(key);
    textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    // Released after the map is empty, in case a texture's destruction reaches the cache.
    std::map<std::string, Texture2D*> old;
    old.swap(textures_);
    for (auto& entry : old) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture2D* texture : unused) texture->release();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

}  // namespace eng
