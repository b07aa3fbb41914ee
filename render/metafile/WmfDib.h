// Device-independent bitmaps (the BMP body without its file header) as WMF
// records carry them.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

// The image as an uncompressed DIB (24 bits, or 8 bits with a palette for
// indexed images); transparency is put on white, since a DIB has none.
QByteArray ImageToDib(const QImage& image);

// The image of a DIB of at most size bytes; a null image when the bytes are
// not a DIB that can be read.
QImage DibToImage(const uint8_t* data, std::size_t size);
