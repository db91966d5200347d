package org.ludora.lib;

import org.ludora.testing.JavaRecorder;

/** The ads activity as the host and the tests provide it: records each call. */
public final class ZOQActivity {
    private static final String CLASS = "org/ludora/lib/ZOQActivity";

    private ZOQActivity() {}

    public static void showInterstitialAd() { JavaRecorder.record(CLASS, "showInterstitialAd"); }
}
