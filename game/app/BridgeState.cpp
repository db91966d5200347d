/*
 * Holds the values handed in from Java as plain globals without a lock, together with the
 * functions that keep their use on one thread. Launch marks the engine thread, and
 * runOnEngineThread then either runs an effect at once or queues it on the scheduler. A write that
 * bypasses that path from another thread would race with the screens.
 */
#include "app/BridgeState.h"

#include <atomic>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

bool isMoreAppShowFromService = false;
std::string MoreAppPath;
bool isshowFullAdAtLevelScreenFromService = false;
bool FullAdClosed = false;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;

namespace {
// Default-constructed: no thread marked yet.
std::atomic<std::thread::id> gEngineThread{};
}  // namespace

void resetBridgeState() {
    isMoreAppShowFromService = false;
    MoreAppPath.clear();
    isshowFullAdAtLevelScreenFromService = false;
    FullAdClosed = false;
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = 3;
    MoreInterstitialRefreshRate = 3;
    MoreBTNRefreshRate = 3;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    // A default id equals no running thread, so it stands for "not marked" and isOnEngineThread
    // answers true on every thread again.
    gEngineThread.store(std::thread::id());
}

void markEngineThread() {
    gEngineThread.store(std::this_thread::get_id());
}

bool isOnEngineThread() {
    // Loaded once, so both comparisons judge the same id even if another thread marks itself in
    // between.
    const std::thread::id engine = gEngineThread.load();
    return engine == std::thread::id() || engine == std::this_thread::get_id();
}

void runOnEngineThread(std::function<void()> effect) {
    // Calling an empty std::function throws, and from the queue that would happen far from the
    // caller that passed it.
    if (!effect) return;
    eng::Director* director = eng::Director::peekInstance();
    // Without a director no frame can run, so nothing races with the effect.
    if (isOnEngineThread() || !director) {
        effect();
        return;
    }
    director->getScheduler()->performFunctionInEngineThread(std::move(effect));
}
