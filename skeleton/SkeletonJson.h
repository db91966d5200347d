#pragma once

#include <memory>
#include <string>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace skel {

// Reads the skeleton JSON that the animation editor exports (3.x files; the skins array of
// 3.8 and later too). Unknown fields are skipped. A failure - empty or invalid JSON, a
// field of the wrong type, a name that refers to nothing - gives null, the reason in
// getError(), and one error line in the log; no exception leaves the reader.
class SkeletonJson {
public:
    // With an atlas, every region and mesh attachment must name one of its regions; the
    // data keeps the atlas alive. Without one, regions are not checked.
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas = nullptr);

    // Multiplies every length read afterwards (positions, sizes, bone lengths, keys of
    // translation). Default 1.
    void setScale(float scale) { scale_ = scale; }
    float getScale() const { return scale_; }

    // A new object with one reference owned by the caller, or null.
    SkeletonData* readSkeletonData(const std::string& jsonText);
    // The file is found through the engine's search paths.
    SkeletonData* readSkeletonDataFile(const std::string& file);
    // Why the last read failed; empty after a success.
    const std::string& getError() const { return error_; }

    // Loads the atlas, then the JSON read against it, at a scale: how skeleton nodes load
    // files by default. A new reference or null (with `error` set and one log line).
    static SkeletonData* readFiles(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale, std::string* error = nullptr);

private:
    SkeletonData* read(const std::string& jsonText, const std::string& source);
    void fail(const std::string& message);

    std::shared_ptr<const Atlas> atlas_;
    float scale_ = 1;
    std::string error_;
};

}  // namespace skel
