/*
 * Compares the symbols that the built game library exports with the exact set that Java needs to
 * find by name. The helper runs nm on the library and parses its listing into a set, and the test
 * compares whole sets, so a missing export fails as surely as an extra one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#ifndef PG_GAME_LIBRARY
#error "PG_GAME_LIBRARY (the built game library) must be defined by the build"
#endif

namespace {

// The dynamic symbols the library defines, read with nm (the library is never loaded here).
std::set<std::string> definedDynamicSymbols(const std::string& library, std::string* error) {
    std::set<std::string> names;
    // Error output is merged into the listing, so when nm exits with a failure its own message
    // becomes the error text.
    const std::string command = "nm -D --defined-only '" + library + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *error = "cannot run nm";
        return names;
    }
    std::string output;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    if (pclose(pipe) != 0) {
        *error = output;
        return names;
    }
    // "<address> <type> <name>[@version]"
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Lines with fewer than three fields are not symbol entries and are skipped.
        if (!(fields >> address >> type >> name)) continue;
        // Cuts off a version suffix: "foo@@V1" becomes "foo". Without an '@' find() gives npos,
        // and substr() then keeps the whole name.
        names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

TEST(GameLibrary, ExportsOnlyTheLoadHookAndTheNativeCallbacks) {
    std::string error;
    const std::set<std::string> exported = definedDynamicSymbols(PG_GAME_LIBRARY, &error);
    // An error must stop the test here, because the set is then empty and the comparison below
    // would only hide the cause.
    ASSERT_TRUE(error.empty()) << error;

    const std::string prefix = "Java_com_vostremlink_ludora_jni_AndroidJNI_";
    std::set<std::string> expected{"JNI_OnLoad"};
    for (const char* method :
         {"isSoundFIleExist", "getMorePath", "isMoreAppShowFromService",
          "isshowFullAdAtLevelScreenFromService", "PauseView", "ResumeView", "FullAdClosedCallback",
          "getMoreAppImgPath", "getMoreAppBtnImgPath", "getMoreAppExtras", "ScaleMyView",
          "InternetTrueCallback", "InternetFalseCallback", "SignInSuccessfully",
          "SignOutSuccessfully"}) {
        expected.insert(prefix + method);
    }
    EXPECT_EQ(exported, expected);
    // The analytics function must never bind as a JNI native.
    for (const std::string& name : exported) {
        EXPECT_EQ(name.find("LudoraGoogleAnalytics"), std::string::npos) << name;
    }
}

}  // namespace
