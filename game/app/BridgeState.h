#pragma once

#include <functional>
#include <string>
#include <vector>

// What the Java side hands in through the native callbacks. Written only by the callbacks,
// always on the engine thread (a callback from another thread hands its effect over), and
// read by the screens; never persisted.

// The Java side allows the cross-promotion button.
extern bool isMoreAppShowFromService;
// File path of the cross-promotion button picture.
extern std::string MoreAppPath;
// The main menu's play button shows an interstitial on its way to the level select.
extern bool isshowFullAdAtLevelScreenFromService;
// Last value reported by the interstitial-closed callback.
extern bool FullAdClosed;
// Cross-promotion pictures and their links, as last handed in.
extern std::vector<std::string> MoreAppImgPath;
extern std::vector<std::string> MoreAppImgUrl;
// Cross-promotion button pictures and their links, as last handed in.
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
// Cross-promotion numbers, as last handed in.
extern std::vector<int> MoreAppExtras;
// The first three numbers of MoreAppExtras, when present; 3 each at first.
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;
// The view-scale value handed in by the Java side, plus 1.
extern float ScalePixels;
// Set when a view-scale value arrives.
extern bool IsScaleWithAnimation;

// Puts every global above back to its value at load and forgets the engine thread (tests
// start clean).
void resetBridgeState();

// The engine thread is the one that launched the game; launch marks it. Before that no frame
// runs, so every thread counts as the engine thread.
void markEngineThread();
bool isOnEngineThread();
// Runs `effect` now on the engine thread, else hands it to the engine thread through the
// scheduler's queue, where it runs at the start of the next frame's scheduler phase.
void runOnEngineThread(std::function<void()> effect);
