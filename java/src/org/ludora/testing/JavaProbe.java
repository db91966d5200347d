package org.ludora.testing;

/** Methods of every shape the JNI utility's tests call; each records its call. */
public final class JavaProbe {
    private static final String CLASS = "org/ludora/testing/JavaProbe";

    private JavaProbe() {}

    public static void take(String text, int number, boolean flag) {
        JavaRecorder.record(CLASS, "take", text, number, flag);
    }

    public static void takeWide(long big, float single, double dbl) {
        JavaRecorder.record(CLASS, "takeWide", big, single, dbl);
    }

    public static boolean negate(boolean value) {
        JavaRecorder.record(CLASS, "negate", value);
        return !value;
    }

    public static int add(int a, int b) {
        JavaRecorder.record(CLASS, "add", a, b);
        return a + b;
    }

    public static String echo(String text) {
        JavaRecorder.record(CLASS, "echo", text);
        return text;
    }

    /** The text's code points as a JSON array, e.g. [104,233]; "null" for null. */
    public static String codePoints(String text) {
        return text == null ? "null" : Json.write(text.codePoints().toArray());
    }

    /** A string Java can hold but UTF-8 can't: "a", an unpaired high surrogate, "b". */
    public static String unpairedSurrogate() { return "a\uD800b"; }

    /** How many live Java threads have this name. */
    public static int countThreadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) ++n;
        }
        return n;
    }
}
