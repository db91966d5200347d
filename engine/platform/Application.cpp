/*
 * Tracks the current application in one atomic pointer and, apart from it, keeps the openURL
 * listener and last address in one mutex-guarded state. That state is static, so it outlives any
 * single Application and stays until resetOpenURL() clears it.
 */
#include "engine/platform/Application.h"

#include <atomic>
#include <mutex>

namespace eng {

namespace {
std::atomic<Application*>& registered() {
    static std::atomic<Application*> app{nullptr};
    return app;
}

struct OpenURLState {
    std::mutex mutex;
    Application::OpenURLListener listener;
    std::string last;
};

OpenURLState& openURLState() {
    static OpenURLState state;
    return state;
}
}  // namespace

Application::Application() { registered().store(this); }

Application::~Application() {
    // A newer application may have replaced this one before the old one is deleted.
    Application* self = this;
    // On a mismatch the exchange writes the current pointer into `self`, a local copy, and leaves
    // the registration alone.
    registered().compare_exchange_strong(self, nullptr);
}

Application* Application::getInstance() { return registered().load(); }

bool Application::openURL(const std::string& url) {
    OpenURLListener listener;
    {
        std::lock_guard<std::mutex> lock(openURLState().mutex);
        // Recorded before the listener check, so getLastOpenedURL() also reports an address nobody
        // took.
        openURLState().last = url;
        listener = openURLState().listener;
    }
    // Called outside the lock, so the listener may call back in.
    if (!listener) return false;
    listener(url);
    return true;
}

void Application::setOpenURLListener(OpenURLListener listener) {
    std::lock_guard<std::mutex> lock(openURLState().mutex);
    openURLState().listener = std::move(listener);
}

std::string Application::getLastOpenedURL() {
    std::lock_guard<std::mutex> lock(openURLState().mutex);
    return openURLState().last;
}

void Application::resetOpenURL() {
    std::lock_guard<std::mutex> lock(openURLState().mutex);
    // Both fields go under one lock, so no openURL() sees half a reset.
    openURLState().listener = nullptr;
    openURLState().last.clear();
}

}  // namespace eng
