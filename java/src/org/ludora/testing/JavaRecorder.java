package org.ludora.testing;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Remembers every call the native library makes into the Java side, one JSON line each:
 * {"class":"org/ludora/game/AppActivity","method":"adshow","args":[]}. A test can make a
 * method throw, to see that the library survives it.
 */
public final class JavaRecorder {
    private static final List<String> lines = new ArrayList<>();
    private static final Set<String> throwing = new HashSet<>();

    private JavaRecorder() {}

    /** Records one call; then throws if the test asked {@code method} to fail. */
    public static synchronized void record(String classPath, String method, Object... args) {
        lines.add("{\"class\":" + Json.quote(classPath) + ",\"method\":" + Json.quote(method)
                + ",\"args\":" + Json.write(args) + "}");
        if (throwing.contains(method)) {
            throw new IllegalStateException(method + " fails as the test asked");
        }
    }

    /** The lines recorded since the last drain, oldest first. */
    public static synchronized String[] drain() {
        String[] out = lines.toArray(new String[0]);
        lines.clear();
        return out;
    }

    /** Makes every later call of a method of that name throw, until reset. */
    public static synchronized void throwOn(String method) { throwing.add(method); }

    /** Forgets the recorded lines and the methods set to throw. */
    public static synchronized void reset() {
        lines.clear();
        throwing.clear();
    }
}
