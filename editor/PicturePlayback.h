// Playing a recorded picture into a raster image, split into horizontal
// bands drawn side by side on the available cores, so that the edit view of
// a large symbol redraws faster. Each band is its own image over the target's
// rows (no two painters share memory), replays only the primitives that reach
// it, and ends on a multiple of 8 rows, the period of the hatch patterns. The
// result is the very image of one whole play.
#pragma once

#include "Metafile.h"

#include <QImage>

// Plays `picture` onto `target` (device pixels of the target at the screen
// resolution). bands <= 0 picks one band per core, at most 4.
void PlayPicture(const TMetafile& picture, QImage& target, int bands = 0);
