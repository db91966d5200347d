/*
 * Defines the globals shared by the screens and the function that restores them. Each start value
 * stands here twice, so a changed initialiser needs the same change in resetGameState, or a reset
 * differs from a fresh load.
 */
#include "app/GameState.h"

#include <algorithm>
#include <iterator>

int RunningLevel = 0;
bool lvl_next[5] = {false, false, false, false, false};
int music = 1;
int effects = 1;
int LanguageID = 13;
bool isIphone5 = false;
int I5_Height = 0;
int I5_Width = 0;
int cupcake_flag = 0;
int popcorn_flag = 0;
int p6_levelNo = 1;
int Phase10_Level_Count = 0;
bool IsWellDonePopup = false;

void resetGameState() {
    RunningLevel = 0;
    std::fill(std::begin(lvl_next), std::end(lvl_next), false);
    music = 1;
    effects = 1;
    LanguageID = 13;
    isIphone5 = false;
    I5_Height = 0;
    I5_Width = 0;
    cupcake_flag = 0;
    popcorn_flag = 0;
    p6_levelNo = 1;
    Phase10_Level_Count = 0;
    IsWellDonePopup = false;
}
