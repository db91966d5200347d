package com.vostremlink.ludora.jni;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

import org.ludora.testing.Json;
import org.ludora.testing.JavaRecorder;

/**
 * The class that declares the native library's callbacks. The host and the tests call them
 * through {@link #callNative} and {@link #callNativeOnNewThread}, which take the arguments as a
 * JSON array, as a script would give them.
 */
public final class AndroidJNI {
    private static final String CLASS = "com/vostremlink/ludora/jni/AndroidJNI";

    private AndroidJNI() {}

    public static native boolean isSoundFIleExist(String path);

    public static native void getMorePath(String path);

    public static native void isMoreAppShowFromService(boolean value);

    public static native void isshowFullAdAtLevelScreenFromService(boolean value);

    public static native void PauseView();

    public static native void ResumeView();

    public static native void FullAdClosedCallback(boolean value);

    public static native void getMoreAppImgPath(String[] paths, String[] links);

    public static native void getMoreAppBtnImgPath(String[] paths, String[] links);

    public static native void getMoreAppExtras(int[] values);

    public static native void ScaleMyView(String pixels);

    public static native void InternetTrueCallback();

    public static native void InternetFalseCallback();

    public static native void SignInSuccessfully();

    public static native void SignOutSuccessfully();

    /** Called by the native library once the view scale is known before the first scene. */
    public static void taskbarRemoveCallback() { JavaRecorder.record(CLASS, "taskbarRemoveCallback"); }

    /**
     * Calls the native callback {@code name} on this thread with {@code jsonArgs}, a JSON array
     * matching its parameters: strings or null for String, true/false for boolean, arrays of
     * strings (null elements allowed) for String[], arrays of integers for int[], or null for an
     * array. Returns the result as JSON ("null" for void). Throws IllegalArgumentException for an
     * unknown name or arguments that don't fit; rethrows what the native throws.
     */
    public static String callNative(String name, String jsonArgs) throws Throwable {
        Method method = nativeNamed(name);
        Object[] args = convert(method, Json.parseArray(jsonArgs));
        try {
            return Json.write(method.invoke(null, args));
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }

    /** Like {@link #callNative}, from a new Java thread that it waits for. */
    public static String callNativeOnNewThread(String name, String jsonArgs) throws Throwable {
        AtomicReference<String> result = new AtomicReference<>();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        Thread thread = new Thread(() -> {
            try {
                result.set(callNative(name, jsonArgs));
            } catch (Throwable t) {
                failure.set(t);
            }
        }, "java callback");
        thread.start();
        thread.join();
        if (failure.get() != null) throw failure.get();
        return result.get();
    }

    private static Method nativeNamed(String name) {
        for (Method m : AndroidJNI.class.getDeclaredMethods()) {
            if (m.getName().equals(name) && Modifier.isNative(m.getModifiers())) return m;
        }
        throw new IllegalArgumentException("no native callback named " + name);
    }

    private static Object[] convert(Method method, List<Object> values) {
        Class<?>[] types = method.getParameterTypes();
        if (types.length != values.size()) {
            throw new IllegalArgumentException(method.getName() + " takes " + types.length
                    + " arguments, got " + values.size());
        }
        Object[] args = new Object[types.length];
        for (int i = 0; i < types.length; ++i) args[i] = convert(method, types[i], values.get(i));
        return args;
    }

    private static Object convert(Method method, Class<?> type, Object value) {
        if (type == boolean.class && value instanceof Boolean) return value;
        if (type == String.class && (value == null || value instanceof String)) return value;
        if ((type == String[].class || type == int[].class) && value == null) return null;
        if (type == String[].class && value instanceof List) {
            List<?> list = (List<?>) value;
            String[] out = new String[list.size()];
            for (int i = 0; i < out.length; ++i) {
                Object e = list.get(i);
                if (e != null && !(e instanceof String)) throw notA(method, type, value);
                out[i] = (String) e;
            }
            return out;
        }
        if (type == int[].class && value instanceof List) {
            List<?> list = (List<?>) value;
            int[] out = new int[list.size()];
            for (int i = 0; i < out.length; ++i) {
                Object e = list.get(i);
                if (!(e instanceof Long) || (Long) e < Integer.MIN_VALUE || (Long) e > Integer.MAX_VALUE) {
                    throw notA(method, type, value);
                }
                out[i] = (int) (long) (Long) e;
            }
            return out;
        }
        throw notA(method, type, value);
    }

    private static IllegalArgumentException notA(Method method, Class<?> type, Object value) {
        return new IllegalArgumentException(method.getName() + ": " + Json.write(value)
                + " is not a " + type.getSimpleName());
    }
}
