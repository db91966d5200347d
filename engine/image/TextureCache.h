#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/image/Texture2D.h"

namespace eng {

// Pictures loaded once and shared, keyed by their full path. The cache holds one
// reference per texture; sprites hold their own, so emptying the cache never frees a
// texture still in use.
class TextureCache {
public:
    // Why a picture has no texture of its own.
    enum class ImageProblem { Missing, Undecodable };
    // Stands in for a picture that cannot be found or exists but cannot be decoded (a
    // host's placeholder art); given the name as asked and the problem. A null or empty
    // result falls back to the empty texture.
    using MissingImageProvider =
        std::function<RefPtr<Texture2D>(const std::string& name, ImageProblem problem)>;

    static TextureCache* getInstance();
    // Drops the cache's references and forgets which paths were logged. Tests call it.
    static void destroyInstance();

    // Resolves the name through FileUtils and loads on first use. Never null: a missing
    // or unreadable picture gives an empty texture (logged once per path, not cached,
    // so a picture written later is found). The cache owns the returned reference.
    Texture2D* addImage(const std::string& fileName);
    // Registers a texture under a key (a full path); the cache takes one reference.
    void addTexture(Texture2D* texture, const std::string& key);
    // The cached texture for a full path or a name resolvable to one; nullptr if absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Drops every texture; ones still used by sprites live on with their users.
    void removeAllTextures();
    // Drops the textures that nothing but the cache references.
    void removeUnusedTextures();
    // Drops one entry (by full path or resolvable name); no effect when absent.
    void removeTextureForKey(const std::string& key);
    // Drops the entry holding this texture, if any.
    void removeTexture(Texture2D* texture);

    // Consulted when a picture cannot be found (not logged then) or exists but cannot be
    // decoded (logged once per path all the same); its textures are not cached (a picture
    // written later is found). Empty to remove; destroyInstance() removes it too.
    void setMissingImageProvider(MissingImageProvider provider) { missingProvider_ = std::move(provider); }

    // Entries in the cache (tests).
    size_t getTextureCount() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture2D*> textures_;
    std::set<std::string> loggedFailures_;
    MissingImageProvider missingProvider_;
};

}  // namespace eng
