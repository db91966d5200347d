#pragma once

#include <string>

namespace eng {
class Scene;
}

// A run that starts on one screen of the game instead of the splash, for a screen that no
// other screen opens. The game library exports none of its screens, so the screen's scene
// factory (`CLASS::createScene()`) is looked up by its mangled name in the library's own
// symbol table (an unstripped build) and called at the address where the library was
// loaded. Needs the library loaded already.
class StartScene {
public:
    // The factory's symbol for a class name: "_ZN" length name "11createSceneEv"; "" for a
    // name that is not a plain C++ identifier (no namespaces, no templates).
    static std::string factorySymbol(const std::string& className);

    // A new scene made by the class's factory; null with `why` when the name is not a class
    // of the library, the library has no symbol table, or it is not loaded.
    static eng::Scene* create(const std::string& libraryPath, const std::string& className,
                              std::string& why);

    StartScene() = delete;
};
