package org.ludora.lib;

import org.ludora.testing.JavaRecorder;

/** The analytics service as the host and the tests provide it: records each screen view. */
public final class LudoraGoogleAnalytics {
    private static final String CLASS = "org/ludora/lib/LudoraGoogleAnalytics";

    private LudoraGoogleAnalytics() {}

    public static void sendScreen(String screenName) {
        JavaRecorder.record(CLASS, "sendScreen", screenName);
    }
}
