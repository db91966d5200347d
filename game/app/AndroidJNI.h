#pragma once

#include <jni.h>

// The native callbacks of the Java class "com/vostremlink/ludora/jni/AndroidJNI", exported
// under their JNI names. Java input is taken defensively: a null string, array or element is
// empty, and no Java exception is left pending. Except isSoundFIleExist, which answers on the
// caller's thread, a callback that arrives on a thread other than the engine's hands its
// effect to the engine thread, where it applies at the start of the next frame.
extern "C" {

// True when the engine's file utilities find a file at `path`.
JNIEXPORT jboolean JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_isSoundFIleExist(
    JNIEnv* env, jobject thiz, jstring path);
// MoreAppPath = path.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMorePath(JNIEnv* env,
                                                                              jobject thiz,
                                                                              jstring path);
// isMoreAppShowFromService = value.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_isMoreAppShowFromService(
    JNIEnv* env, jobject thiz, jboolean value);
// isshowFullAdAtLevelScreenFromService = value.
JNIEXPORT void JNICALL
Java_com_vostremlink_ludora_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService(JNIEnv* env,
                                                                                jobject thiz,
                                                                                jboolean value);
// Pauses the director.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_PauseView(JNIEnv* env,
                                                                            jobject thiz);
// Resumes the director.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_ResumeView(JNIEnv* env,
                                                                             jobject thiz);
// FullAdClosed = value.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_FullAdClosedCallback(
    JNIEnv* env, jobject thiz, jboolean value);
// Replaces MoreAppImgPath with `paths` and MoreAppImgUrl with `links`.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMoreAppImgPath(
    JNIEnv* env, jobject thiz, jobjectArray paths, jobjectArray links);
// Replaces MoreAppBTNImgPath with `paths` and MoreAppBTNImgUrl with `links`.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMoreAppBtnImgPath(
    JNIEnv* env, jobject thiz, jobjectArray paths, jobjectArray links);
// Replaces MoreAppExtras; its first three values (when present) become the three rates.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMoreAppExtras(
    JNIEnv* env, jobject thiz, jintArray values);
// ScalePixels = the integer in `pixels` (0 when none, clamped to the int range) + 1, and
// IsScaleWithAnimation = true; before the first scene, calls Java's taskbarRemoveCallback.
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_ScaleMyView(JNIEnv* env,
                                                                              jobject thiz,
                                                                              jstring pixels);
// No effect.
JNIEXPORT void JNICALL
Java_com_vostremlink_ludora_jni_AndroidJNI_InternetTrueCallback(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL
Java_com_vostremlink_ludora_jni_AndroidJNI_InternetFalseCallback(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_SignInSuccessfully(JNIEnv* env,
                                                                                     jobject thiz);
JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_SignOutSuccessfully(JNIEnv* env,
                                                                                      jobject thiz);

}  // extern "C"
