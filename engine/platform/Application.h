#pragma once

#include <functional>
#include <string>

namespace eng {

// The base of the program's application object, which the platform tells of launch and
// of going to the background and back. The newest application is the one the engine
// talks to: the constructor registers it, and the destructor unregisters it only if no
// newer one took its place. The owner (the program's start hook) creates and deletes it.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application, or null when none is alive.
    static Application* getInstance();

    // Called once the drawing surface exists; returns false when launch failed.
    virtual bool applicationDidFinishLaunching() { return true; }
    // Called when the app leaves the screen.
    virtual void applicationDidEnterBackground() {}
    // Called when the app is about to return to the screen.
    virtual void applicationWillEnterForeground() {}
    // The frame interval the app asked for, in seconds; recorded for the host.
    virtual void setAnimationInterval(double interval) { animationInterval_ = interval; }
    double getAnimationInterval() const { return animationInterval_; }
    // Called before the drawing surface is made, for the app to set the context attributes.
    virtual void initGLContextAttrs() {}

    // Asks the system browser to open the address. Headless there is no browser: the
    // address is recorded and handed to the listener; true when a listener took it.
    virtual bool openURL(const std::string& url);
    // Told of every openURL, on the calling thread (a host's trace). Empty to remove.
    using OpenURLListener = std::function<void(const std::string& url)>;
    static void setOpenURLListener(OpenURLListener listener);
    // The address of the last openURL since the last reset ("" when none).
    static std::string getLastOpenedURL();
    // Forgets the listener and the last address (a new run, a new test).
    static void resetOpenURL();

private:
    double animationInterval_ = 1.0 / 60.0;
};

}  // namespace eng
