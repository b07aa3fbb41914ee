// Playing a recorded picture into a raster image, split into horizontal
// bands drawn side by side on the available cores: the edit view of a large
// symbol then still redraws within a frame. Each band is its own image over
// the target's rows, so no two painters share memory, and band edges lie on
// multiples of 8 rows, the period of the hatch patterns.
#pragma once

#include "Metafile.h"

#include <QImage>

// Plays `picture` onto `target` (device pixels of the target at the screen
// resolution). bands <= 0 picks one band per core, at most 4.
void PlayPicture(const TMetafile& picture, QImage& target, int bands = 0);
