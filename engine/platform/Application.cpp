#include "engine/platform/Application.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<Application*>& registered() {
    static std::atomic<Application*> app{nullptr};
    return app;
}
}  // namespace

Application::Application() { registered().store(this); }

Application::~Application() {
    // A newer application may have replaced this one before the old one is deleted.
    Application* self = this;
    registered().compare_exchange_strong(self, nullptr);
}

Application* Application::getInstance() { return registered().load(); }

}  // namespace eng
