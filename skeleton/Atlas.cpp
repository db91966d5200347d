/*
 * Reads a text atlas into pages and the regions on them. parse() walks the lines with a small
 * state: after a blank line the next text is a page name, a line without a colon starts a region,
 * and a "key: value" line belongs to the open region or else to the page. Helpers report bad
 * values by throwing, and parse() turns that into a null result with a message. createFromFile()
 * adds the file lookup and puts the file name in front of the reason.
 */
#include "skeleton/Atlas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "engine/platform/FileUtils.h"

namespace skel {

namespace {

struct AtlasError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Gives at least one part, even for an empty value, so callers may read the first without
// checking. Empty parts are kept: "1,,2" gives three, and toInt() then rejects the middle one.
std::vector<std::string> splitValues(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        out.push_back(trim(
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

int toInt(const std::string& text, int line) {
    // strtol() sets errno on overflow but does not clear it on success, so an old ERANGE would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // An empty text needs its own test, as strtol() stops at its terminator just as after a full
    // number. The INT limits matter where long is wider than int.
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        throw AtlasError("line " + std::to_string(line) + ": \"" + text +
                         "\" is not a whole number");
    return static_cast<int>(v);
}

// Exactly `count` whole numbers, comma-separated.
std::vector<int> ints(const std::string& value, size_t count, int line) {
    std::vector<std::string> parts = splitValues(value);
    // An exact match lets callers index the result without further checks.
    if (parts.size() != count)
        throw AtlasError("line " + std::to_string(line) + ": expected " + std::to_string(count) +
                         " numbers");
    std::vector<int> out;
    for (const std::string& p : parts) out.push_back(toInt(p, line));
    return out;
}

// Keys not listed here are skipped without an error, and readRegionField() does the same.
void readPageField(AtlasPage& page, const std::string& key, const std::string& value, int line) {
    if (key == "size") {
        std::vector<int> v = ints(value, 2, line);
        page.width = v[0], page.height = v[1];
    } else if (key == "format") {
        page.format = value;
    } else if (key == "filter") {
        std::vector<std::string> v = splitValues(value);
        page.minFilter = v[0];
        // A single filter name serves for both directions.
        page.magFilter = v.size() > 1 ? v[1] : v[0];
    } else if (key == "repeat") {
        page.repeat = value;
    } else if (key == "pma") {
        page.premultipliedAlpha = value == "true";
    }
}

void readRegionField(AtlasRegion& r, const std::string& key, const std::string& value, int line,
                     bool& hasOriginal) {
    // Accepts the words or a number of degrees: "true" and "90" give the same result.
    if (key == "rotate") {
        if (value == "true")
            r.degrees = 90;
        else if (value == "false")
            r.degrees = 0;
        else
            r.degrees = toInt(value, line);
    } else if (key == "xy") {
        std::vector<int> v = ints(value, 2, line);
        r.x = v[0], r.y = v[1];
    } else if (key == "size") {
        std::vector<int> v = ints(value, 2, line);
        r.width = v[0], r.height = v[1];
    } else if (key == "bounds") {
        // Carries in one line what "xy" and "size" give in two; "offsets" likewise joins "offset"
        // and "orig".
        std::vector<int> v = ints(value, 4, line);
        r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
    } else if (key == "orig") {
        std::vector<int> v = ints(value, 2, line);
        r.originalWidth = v[0], r.originalHeight = v[1];
        hasOriginal = true;
    } else if (key == "offset") {
        std::vector<int> v = ints(value, 2, line);
        r.offsetX = v[0], r.offsetY = v[1];
    } else if (key == "offsets") {
        std::vector<int> v = ints(value, 4, line);
        r.offsetX = v[0], r.offsetY = v[1], r.originalWidth = v[2], r.originalHeight = v[3];
        hasOriginal = true;
    } else if (key == "index") {
        r.index = toInt(value, line);
    }
}

}  // namespace

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, std::string* error) {
    auto atlas = std::shared_ptr<Atlas>(new Atlas());
    try {
        bool expectPage = true;
        bool inRegion = false;
        bool hasOriginal = false;
        // Closes the open region, if there is one. The original size can only default to the
        // packed size here, since the fields may come in any order.
        auto finishRegion = [&] {
            if (!inRegion) return;
            AtlasRegion& r = atlas->regions_.back();
            if (!hasOriginal) r.originalWidth = r.width, r.originalHeight = r.height;
            inRegion = false;
        };

        size_t pos = 0;
        int lineNo = 0;
        // Uses <= because the end is marked by size + 1. Text that ends in a newline gives one
        // more empty line, which merely closes the last region.
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string line =
                trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
            pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
            ++lineNo;

            if (line.empty()) {
                finishRegion();
                // Several blank lines in a row are harmless, as they only set this again.
                expectPage = true;
                continue;
            }
            const size_t colon = line.find(':');
            if (expectPage) {
                if (colon != std::string::npos)
                    throw AtlasError("line " + std::to_string(lineNo) + ": page name expected");
                AtlasPage page;
                page.name = line;
                atlas->pages_.push_back(page);
                expectPage = false;
                continue;
            }
            if (colon == std::string::npos) {
                // Must run before the push_back below, because it works on the last region in the
                // list.
                finishRegion();
                AtlasRegion r;
                r.name = line;
                // Index of the page read last; one exists by now, since the first text line has to
                // be a page name.
                r.page = static_cast<int>(atlas->pages_.size()) - 1;
                atlas->regions_.push_back(r);
                inRegion = true;
                hasOriginal = false;
                continue;
            }
            const std::string key = trim(line.substr(0, colon));
            const std::string value = trim(line.substr(colon + 1));
            if (inRegion)
                readRegionField(atlas->regions_.back(), key, value, lineNo, hasOriginal);
            else
                readPageField(atlas->pages_.back(), key, value, lineNo);
        }
        finishRegion();
        if (atlas->pages_.empty()) throw AtlasError("no pages");
    } catch (const std::exception& e) {
        // The half-filled atlas is dropped, so callers get a complete one or none.
        if (error) *error = e.what();
        return nullptr;
    }
    if (error) error->clear();
    return atlas;
}

std::shared_ptr<Atlas> Atlas::createFromFile(const std::string& file, std::string* error) {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    std::vector<uint8_t> bytes;
    if (path.empty() || !fu->readFile(path, bytes)) {
        if (error) *error = file + ": atlas file not found";
        return nullptr;
    }
    std::string reason;
    auto atlas = parse(std::string(bytes.begin(), bytes.end()), &reason);
    if (!atlas && error) *error = file + ": " + reason;
    return atlas;
}

// With duplicate names the first in file order wins. The pointer leads into regions_, so it lasts
// no longer than the atlas.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace skel
