/*
 * Maps cursor numbers to Qt cursors. RegisterFiles loads the table's files and registers each
 * image under its number; Cursor then looks up positive numbers among those and passes zero and
 * negative ones to StandardCursorShape. Both ways end in the plain arrow when a number is unknown,
 * so a caller gets a usable cursor in any case.
 */
#include "editor/CursorRegistry.h"

#include "editor/editing/CursorFile.h"
#include "editor/editing/CursorNumbers.h"

#include <QPixmap>

const std::vector<TCursorFileEntry>& CursorFileTable()
{
    // A number added here must be positive, or Cursor will not look it up.
    static const std::vector<TCursorFileEntry> table = {
        {kCursorZoomIn, "/cur/zoomin.cur"},
        {kCursorZoomOut, "/cur/zoomout.cur"},
        {kCursorHandMove, "/cur/handmove.cur"},
        {kCursorPointsInsert, "/cur/pointsins.cur"},
        {kCursorPick, "/cur/pick.cur"},
        {kCursorRotate, "/cur/rotate.cur"},
        {kCursorRotateLeft, "/cur/rotateleft.cur"},
        {kCursorRotateTop, "/cur/rotatetop.cur"},
        {kCursorPolygon, "/cur/polygon.cur"},
        {kCursorPolygonLine, "/cur/polygonline.cur"},
        {kCursorPolygonEdit, "/cur/polygonedit.cur"},
        {kCursorPolygonMove, "/cur/polygonmove.cur"},
        {kCursorPointNew, "/cur/pointnew.cur"},
    };
    return table;
}

// The entries begin with a slash, so startDir comes without a trailing one. QPixmap needs the GUI
// application object to exist first.
void TCursorRegistry::RegisterFiles(const QString& startDir)
{
    for (const TCursorFileEntry& entry : CursorFileTable()) {
        const std::optional<TCursorImage> image = LoadCursorFile(startDir + QString::fromLatin1(entry.File));
        // A file that fails to load is passed over, and the rest are still registered.
        if (image)
            Register(entry.Number, QCursor(QPixmap::fromImage(image->Image), image->HotX, image->HotY));
    }
}

QCursor TCursorRegistry::Cursor(int32_t number) const
{
    if (number > 0) {
        const auto found = Registered.find(number);
        // This covers files that did not load as well as numbers nobody registered.
        return found != Registered.end() ? found->second : QCursor(Qt::ArrowCursor);
    }
    return QCursor(StandardCursorShape(number));
}

Qt::CursorShape StandardCursorShape(int32_t number)
{
    // Some numbers share a shape, such as -11 and -17. Those without a case, among them 0 and -5,
    // fall to the arrow.
    switch (number) {
    case -1: return Qt::BlankCursor;  // none
    case -2: return Qt::ArrowCursor;  // arrow
    case -3: return Qt::CrossCursor;  // cross
    case -4: return Qt::IBeamCursor;  // text
    case -6: return Qt::SizeBDiagCursor;  // size NE-SW
    case -7: return Qt::SizeVerCursor;  // size N-S
    case -8: return Qt::SizeFDiagCursor;  // size NW-SE
    case -9: return Qt::SizeHorCursor;  // size W-E
    case -10: return Qt::UpArrowCursor;  // up arrow
    case -11: return Qt::WaitCursor;  // hourglass
    case -12: return Qt::DragMoveCursor;  // drag
    case -13: return Qt::ForbiddenCursor;  // no drop
    case -14: return Qt::SplitHCursor;  // horizontal split
    case -15: return Qt::SplitVCursor;  // vertical split
    case -16: return Qt::DragCopyCursor;  // multi drag
    case -17: return Qt::WaitCursor;  // busy
    case -18: return Qt::ForbiddenCursor;  // no
    case -19: return Qt::BusyCursor;  // app start
    case -20: return Qt::WhatsThisCursor;  // help
    case -21: return Qt::PointingHandCursor;  // hand
    case -22: return Qt::SizeAllCursor;  // size all
    default: return Qt::ArrowCursor;
    }
}
