/*
 * Stores what to play; timing and mixing start at their defaults.
 */
#include "skeleton/TrackEntry.h"

namespace skel {

TrackEntry::TrackEntry(int track, const Animation& animation, bool loop)
    : track_(track), animation_(animation), loop_(loop) {}

}  // namespace skel
