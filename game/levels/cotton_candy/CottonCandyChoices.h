#pragma once

// The cotton-candy chain's choices, written by the machine scene and read by the wrap scene.
// Never reset during a run.

// Elements 1, 2 and 3: the flavour (list slot 0 to 7) of cotton layers 1, 2 and 3; the
// other elements stay 0.
extern int var_ph1_SelectedCotton[10];
// The chosen stick, 1 to 15.
extern int var_ph1_SelectedStick;

// Back to the values at load (tests call it).
void resetCottonCandyChoices();
