#pragma once

// The donut chain's choices, handed from one scene to the next. Plain globals, touched only on
// the engine thread; they keep their value for the whole run (leaving the level resets nothing).

// The mould last tapped in the moulds scene, 1 to 5; it names the donut pictures of every
// later donut scene. Starts at 1.
extern int var_ph2_SelectedShape;
// The syrup chosen in the frosting scene, 1 to 7. Starts at 1.
extern int selected_cream;

// The choices as picture numbers: a value outside its range (a damaged global) is logged and
// read as 1, so no scene builds a picture name or an index out of it.
int chosenDonutShape();
int chosenDonutCream();
