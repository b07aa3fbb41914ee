// Reading Windows cursor files (.cur): the ICO container with the hot spot
// in its directory entry and, as the image, either a BMP DIB (colour bits
// followed by the AND mask) or a PNG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

struct TCursorImage {
    QImage Image;  // ARGB32, transparent where the cursor shows the screen
    int HotX = 0;
    int HotY = 0;
};

// Decodes the largest image of a .cur (or .ico) file held in memory. Nothing
// when the data is not a well-formed cursor; offsets and sizes are checked
// against the data, so a damaged file cannot make it read out of bounds.
std::optional<TCursorImage> DecodeCursorFile(const QByteArray& data);

// Reads and decodes a cursor file; nothing when it cannot be read.
std::optional<TCursorImage> LoadCursorFile(const QString& path);
