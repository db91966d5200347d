#pragma once

// The static bridge to the app's Java side. Each call looks up a static Java method by class
// path, name and signature through the engine's JNI utility and calls it; a method that
// cannot be found makes the call do nothing, and no Java exception is left pending. Allowed
// on any thread; the screens call it from the engine thread.
class demoClass {
  public:
    // AppActivity "mainScreenTrue" when `show` is true, else "mainScreenFalse".
    static void ZOQPromotion_ShowHomeScreenPopup(bool show);
    // ZOQActivity "showInterstitialAd": the interstitial before a return to the level select.
    static void ShowFullScreenAd();
    // AppActivity "adshow".
    static void Show_Banner();
    // AppActivity "adhide".
    static void Hide_Banner();
    // AppActivity "getInstance": the back key of the main menu.
    static void getInstance();
    // AppActivity "MoreAppBTNOnClickListenerF"; the argument is ignored.
    static void MoreAppBTNOnClickListener(bool clicked);

    // These do nothing in this program.
    static void ZOQPromotion_HideMoreButton();
    static void ZOQPromotion_ShowMoreButton();
    static void LoadZOQPromotion();
    static void Initialize_AdmobBanner();
    static void My_LanguageCodeIs(int languageCode);

    demoClass() = delete;
};
