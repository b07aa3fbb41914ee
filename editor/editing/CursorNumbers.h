// The numbers of the project's cursors, the one place they are written: the
// registry loads each cursor file under its number, the tool table and the
// tools' feedback name the cursor by number. Numbers of zero and below are
// the platform's standard cursors (CursorRegistry.h).
#pragma once

#include <cstdint>

constexpr int32_t kCursorZoomIn = 10;
constexpr int32_t kCursorZoomOut = 11;
constexpr int32_t kCursorHandMove = 12;
constexpr int32_t kCursorPointsInsert = 16;
constexpr int32_t kCursorPick = 20;
constexpr int32_t kCursorRotate = 21;
constexpr int32_t kCursorRotateLeft = 22;
constexpr int32_t kCursorRotateTop = 23;
constexpr int32_t kCursorPolygon = 30;
constexpr int32_t kCursorPolygonLine = 31;
constexpr int32_t kCursorPolygonEdit = 32;
constexpr int32_t kCursorPolygonMove = 33;
constexpr int32_t kCursorPointNew = 40;
