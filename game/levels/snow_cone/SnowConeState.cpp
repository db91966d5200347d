/*
 * Holds the choices passed between scenes and range-checks them for readers that need an index.
 */
#include "levels/snow_cone/SnowConeState.h"

#include "engine/base/Log.h"

int Choise_Corn = 9;
int Choise_Corn_Patten = 1;
int var_selectedOwn = 0;

namespace {

constexpr const char* kTag = "SnowCone";

// Both bounds are inclusive. 0 can stand for a bad value because each caller's range starts at 1.
int checked(int value, int lo, int hi, const char* name) {
    if (value >= lo && value <= hi) return value;
    eng::logPrint(eng::LogPriority::Error, kTag, "%s is %d, outside %d to %d", name, value, lo, hi);
    return 0;
}

}  // namespace

int checkedCorn() {
    return checked(Choise_Corn, 1, 12, "Choise_Corn");
}

int checkedCornPatten() {
    return checked(Choise_Corn_Patten, 1, 5, "Choise_Corn_Patten");
}

int checkedSelectedOwn() {
    return checked(var_selectedOwn, 1, 2, "var_selectedOwn");
}

// These values must stay equal to the initial ones above.
void resetSnowConeState() {
    Choise_Corn = 9;
    Choise_Corn_Patten = 1;
    var_selectedOwn = 0;
}
