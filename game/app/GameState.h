#pragma once

// The program-wide game state through which the screens hand values to each other. Plain
// globals, touched only on the engine thread (the Java callbacks hand theirs over).

// The current level, 1 to 12 (1 donuts, 2 snow cone, 3 cotton candy, 4 milkshake, 5 popcorn,
// 6 cupcakes, 7 blow balloons, 8 duck counting, 9 can toss, 10 darts, 11 skeet shooting,
// 12 hammer the mouse); 0 until a level is picked.
extern int RunningLevel;
// The level-select page: element 1 true is page 2 (levels 5 to 8), else element 2 true is
// page 3 (levels 9 to 12), else page 1. Only elements 1 and 2 carry meaning.
extern bool lvl_next[5];
// Background music on (1) or off (0); not stored, so every start begins with 1.
extern int music;
// Sound effects and voices on (1) or off (0); not stored.
extern int effects;
// The language number: 13 unless a stored language choice exists.
extern int LanguageID;
// Tall-screen fit; launch sets it on every device.
extern bool isIphone5;
// Vertical layout unit in design units; 44 from launch.
extern int I5_Height;
// Horizontal layout unit; 44 from launch.
extern int I5_Width;
// 2 while the cupcake level is the level being played, else 0.
extern int cupcake_flag;
// 2 while the popcorn level is the level being played, else 0.
extern int popcorn_flag;
// The darts stage, 1 to 5; kept across visits so that a new visit resumes the stage reached.
extern int p6_levelNo;
// The skeet stage: raised by every creation of the skeet scene, lowered by its replay.
extern int Phase10_Level_Count;
// Set when the darts game's last stage is won; nothing reads it.
extern bool IsWellDonePopup;

// Puts every global above back to its value at load (a new run; tests start clean).
void resetGameState();
