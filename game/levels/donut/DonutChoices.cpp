/*
 * Stores the donut choices as globals and hands them out through a range check.
 */
#include "levels/donut/DonutChoices.h"

#include "engine/base/Log.h"

int var_ph2_SelectedShape = 1;
int selected_cream = 1;

namespace {

constexpr const char* kTag = "DonutChoices";

// Both ends are valid: with last 5, 5 passes while 0 and 6 give 1. The global itself is not
// corrected.
int checked(int value, int last, const char* name) {
    if (value >= 1 && value <= last) return value;
    eng::logPrint(eng::LogPriority::Warn, kTag, "%s is %d, outside 1-%d: 1 is used", name, value,
                  last);
    return 1;
}

}  // namespace

int chosenDonutShape() {
    return checked(var_ph2_SelectedShape, 5, "var_ph2_SelectedShape");
}

int chosenDonutCream() {
    return checked(selected_cream, 7, "selected_cream");
}
