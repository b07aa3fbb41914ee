// Playing a recorded picture into a raster image: what the edit view shows.
#pragma once

#include "Metafile.h"

#include <QImage>

// Plays `picture` onto `target` (device pixels of the target at the screen
// resolution).
void PlayPicture(const TMetafile& picture, QImage& target);
