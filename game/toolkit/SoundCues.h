#pragma once

#include <string>

namespace eng {
class Node;
}

// Voice-channel lock: 0 open, 1 taken by an accepted playVocal until 2.0 s later.
extern int appmanage;
// Effect id of the last voice started through playVocal.
extern unsigned int sndVocal;
// Rub-channel lock: true while taken (0.5 s after an accepted playRubSFX).
extern bool isRubbed;
// Effect id of the last sound started through playRubSFX.
extern unsigned int rubSFX;

// Fixed cues: each plays its file once as a sound effect (pitch 1, pan 0, gain 1).
void TapSound();        // "other button.mp3"
void TapButtonSound();  // "Tap button.mp3"
void ToolEntry();       // "object entry.mp3"
void ToolExit();        // "object entry.mp3"
void PopUpEntry();      // "pop up Window open.mp3"
void ToolEntrySound();  // "tool entry.mp3"
void ToolExitSound();   // "tool exit.mp3"
void ToolBackSound();   // "Tool back.mp3"
void PutSound();        // "put sound.mp3"

// Every toolkit sound: the file as an effect (pitch 1, pan 0, gain 1), looped if asked; its
// id. A missing file logs one line a play and still gets an id that plays until stopped.
unsigned int playToolkitEffect(const std::string& file, bool loop);

// Plays the file once as a sound effect.
void playSFX(const std::string& file);
// The voice channel: while locked the request is dropped; otherwise the lock is taken for
// 2.0 s on the engine clock (not on the node, which may be null or leave the scene), the
// previous voice is stopped and the file played.
void playVocal(eng::Node* node, const std::string& file);
// The rub channel: the same with its own 0.5 s lock.
void playRubSFX(eng::Node* node, const std::string& file);
// A random praise line (eng::arc4random() % 7) through playVocal.
void Appriciation(eng::Node* node);

// Opens both locks and forgets the ids (a fresh launch; tests call it).
void resetSoundCues();
