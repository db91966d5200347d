#pragma once

#include "engine/base/Geometry.h"

// The two cotton-candy machines: the same parts, told apart by pictures and places, in the
// machine layer's space. A part without a picture is not built.
namespace cotton_candy {

struct MachinePart {
    const char* file;  // null: the machine has no such part
    eng::Vec2 at;
    float scale;
    bool transparent;  // starts at opacity 0
};

struct Machine {
    // In building order.
    MachinePart shadow, wheelBack, body, wheelFront, bowlBack, spinner, flavourStill,
        flavourSpinning, bowlFront, switchButton;
    const char* switchOff;      // the switch once it is on
    const char* spinnerFrames;  // "%d": frames 1 to 4
};

constexpr MachinePart kNone{nullptr, {0, 0}, 1, false};

constexpr Machine kMachines[2] = {
    {kNone,
     kNone,
     {"ph2_Machine1masin.png", {539, 273}, 1, false},
     kNone,
     {"ph2_Machine1_class-back.png", {548, 353}, 1, false},
     {"ph2_Machine1_Ani1.png", {557, 366}, 1, false},
     {"ph1_part1_FlavourAni_1_1.png", {564, 384}, 0.8f, true},
     {"ph1_part1_FlavourAni_1_1.png", {534, 384}, 0.8f, true},
     {"ph2_Machine1_class-fant.png", {546, 350}, 1, false},
     {"ph2_Machine1_butn.png", {544, 159}, 1, false},
     "machine1_off.png",
     "ph2_Machine1_Ani%d.png"},
    {{"machineShadow.png", {507, 164}, 1, false},  // the shadow's place is scaled by the ratio
     {"ph1_part1_Machin2_will-t.back.png", {413, 275}, 1, true},
     {"ph1_part1_Machin2_body.png", {520, 289}, 1, false},
     {"ph1_part1_Machin2_will-fant.png", {408, 187}, 1, true},
     {"ph1_part1_Machin2_class-back.png", {528, 369}, 1, false},
     {"ph1_part1_Machin2_Ani_1.png", {535, 379}, 1, false},
     {"ph1_part1_FlavourAni_1_1.png", {544, 449}, 0.65f, true},
     {"ph1_part1_FlavourAni_1_1.png", {514, 449}, 0.65f, true},
     {"ph1_part1_Machin2_class-fant.png", {529, 377}, 1, false},
     {"ph1_part1_Machin2_butn.png", {527, 175}, 1, false},
     "machine2_off-2.png",
     "ph1_part1_Machin2_Ani_%d.png"},
};

}  // namespace cotton_candy
