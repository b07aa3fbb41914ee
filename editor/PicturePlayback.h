// Playing a recorded picture into a raster image: what the edit view shows.
#pragma once

#include "render/metafile/Metafile.h"

#include <QImage>

// Plays `picture` onto `target` (device pixels of the target at the screen
// resolution).
void PlayPicture(const TMetafile& picture, QImage& target);

// The picture as the edit view shows it: its frame in screen pixels, white,
// with the picture played over it (null for an empty frame).
QImage RenderPicture(const TMetafile& picture);
