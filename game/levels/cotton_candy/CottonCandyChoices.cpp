/*
 * Defines the shared flavour and stick picks and restores their defaults.
 */
#include "levels/cotton_candy/CottonCandyChoices.h"

int var_ph1_SelectedCotton[10] = {};
int var_ph1_SelectedStick = 1;

void resetCottonCandyChoices() {
    for (int& flavour : var_ph1_SelectedCotton) flavour = 0;
    var_ph1_SelectedStick = 1;
}
