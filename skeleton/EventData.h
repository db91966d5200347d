#pragma once

#include <string>

namespace skel {

// A named event of the skeleton and the default values its keys start from.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1;
    float balance = 0;
};

}  // namespace skel
