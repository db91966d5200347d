#pragma once

// The snow-cone chain's choices, handed from scene to scene through plain globals. Each
// keeps its value between visits (a new pass overwrites it). Readers that use one as an
// index go through the checked readers below, never the raw value.

// The cone picked in the cone scene, 1 to 12 (three groups of four); 9 at load.
extern int Choise_Corn;
// The ice shape picked in the shaping scene, 1 to 5; 1 at load.
extern int Choise_Corn_Patten;
// The crusher picked in the first scene: 1 hand-cranked, 2 automatic; 0 at load.
extern int var_selectedOwn;

// The value when it lies in its range, else 0 with one log line naming the global.
int checkedCorn();
int checkedCornPatten();
int checkedSelectedOwn();

// Every choice back to its value at load (a new run; tests start clean).
void resetSnowConeState();
