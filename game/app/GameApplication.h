#pragma once

#include "engine/platform/Application.h"

// The one application object that the engine tells of launch, background and foreground.
// Made and owned by android_app_init; its base registers it as the engine's application.
class GameApplication : public eng::Application {
  public:
    GameApplication();
    ~GameApplication() override;

    // Makes the view if none exists, reads the language, resets the skeleton-data cache
    // records and the stored scale keys, sets the tall-screen flags, a 1/60 s frame interval
    // and a 768 x 1024 exact-fit design, and runs the splash. Always true. Engine thread.
    bool applicationDidFinishLaunching() override;
    // Pauses the director and the sound effects and silences music and effects.
    void applicationDidEnterBackground() override;
    // Resumes the director and the sound effects; restores each volume whose switch is on.
    void applicationWillEnterForeground() override;
    // RGBA 8-8-8-8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
};
