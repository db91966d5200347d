package org.ludora.game;

import org.ludora.testing.JavaRecorder;

/**
 * The app's main activity as the desktop host and the tests provide it: each static method
 * the native library calls records the call and does nothing else.
 */
public final class AppActivity {
    private static final String CLASS = "org/ludora/game/AppActivity";

    private AppActivity() {}

    public static void mainScreenTrue() { JavaRecorder.record(CLASS, "mainScreenTrue"); }

    public static void mainScreenFalse() { JavaRecorder.record(CLASS, "mainScreenFalse"); }

    public static void adshow() { JavaRecorder.record(CLASS, "adshow"); }

    public static void adhide() { JavaRecorder.record(CLASS, "adhide"); }

    /** The back key on the main menu; on a device the activity decides what follows. */
    public static void getInstance() { JavaRecorder.record(CLASS, "getInstance"); }

    public static void MoreAppBTNOnClickListenerF() {
        JavaRecorder.record(CLASS, "MoreAppBTNOnClickListenerF");
    }
}
