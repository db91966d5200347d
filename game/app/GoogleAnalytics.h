#pragma once

#include <string>

#include "engine/core/Layer.h"

// The analytics facade. A layer with no behaviour of its own: an instance draws nothing and
// reports nothing; only the static member is used.
class GoogleAnalytics : public eng::Layer {
  public:
    // Reports one screen view with this name to the Java side's analytics; returns at once.
    // Allowed on any thread.
    static void sendScreen(const std::string& screenName);
};

// The plain function behind sendScreen: logs "called", then calls the static Java method
// "sendScreen" of the analytics class with the name (null is taken as ""); when the method
// cannot be found, logs "Failed to find static method of sendScreen" and returns. C++
// linkage and not exported: it is no JNI native despite its name.
void Java_org_ludora_lib_LudoraGoogleAnalytics_sendScreenJni(const char* screenName);
