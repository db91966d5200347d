package org.ludora.testing;

/**
 * How a program that embeds the JVM loads the native library as the app would.
 *
 * <p>{@link #loadLibrary} loads a shared library from this class, so that the JVM runs its
 * JNI_OnLoad with the app's class loader in context and binds the natives of the app's
 * classes to the library's exported functions, as on a device.
 *
 * <p>When the library is linked into the embedding program itself, the program registers
 * {@link #libraryLoaded} and calls {@link #load} instead: its load hook then runs inside a
 * native method of this class, with the same loader in context.
 */
public final class LoadHook {
    private LoadHook() {}

    public static void loadLibrary(String absolutePath) { System.load(absolutePath); }

    public static native void libraryLoaded();

    public static void load() { libraryLoaded(); }

    /** Answered by the library that the JNI tests load, to report what it saw. */
    public static native String probeLibrary();
}
