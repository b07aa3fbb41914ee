// "Сравнить с…": the library in the window compared with another file; the
// thumbnails of the signs added, changed or renumbered since that file get a
// coloured frame.
#include "editor/TMain.h"

#include "upkeep/AnyLibrary.h"
#include "editor/DrawGrid.h"
#include "formats/FormatRegistry.h"
#include "editor/GuardedConnect.h"
#include "upkeep/LibraryDiff.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace {

QColor MarkColour(TCompareMark mark)
{
    switch (mark) {
    case TCompareMark::Added: return QColor(0, 160, 0);
    case TCompareMark::Changed: return QColor(255, 140, 0);
    case TCompareMark::Renumbered: return QColor(0, 90, 255);
    case TCompareMark::None: break;
    }
    return {};
}

}  // namespace

void TMain::ConnectCompare()
{
    ConnectGuarded(this, NCompare, &QAction::triggered, &TMain::NCompareClick);
}

void TMain::NCompareClick()
{
    CompareDialog.Filter = OpenDialogFilter();
    const std::optional<QString> chosen = Prompts.ChooseOpenFile(CompareDialog);
    if (!chosen) {
        // A cancelled choice takes the marks away.
        CompareMarks.clear();
        DrawGrid1->Repaint();
        return;
    }
    CompareDialog.FileName = *chosen;
    const TAnyLibrary other = ReadAnyLibrary(*chosen);
    if (!other.Ok) {
        Prompts.ShowError(other.Error);
        return;
    }
    const TLibraryDiff diff = DiffLibraries(other.Library, Document.SymbolLibrary);
    CompareMarks.assign(Document.SymbolLibrary.Items.size(), TCompareMark::None);
    for (int32_t added : diff.Added)
        CompareMarks[size_t(added)] = TCompareMark::Added;
    for (const TSignPair& pair : diff.Pairs)
        if (pair.Kind != TPairKind::Equal)
            CompareMarks[size_t(pair.NewIndex)] =
                pair.Kind == TPairKind::Renumbered ? TCompareMark::Renumbered : TCompareMark::Changed;
    CompareLibraryFile = Document.LibraryFile;
    DrawGrid1->Repaint();
    Prompts.ShowMessage(QStringLiteral("Добавлено: %1, удалено: %2, перенумеровано: %3, изменено: %4")
                            .arg(diff.Added.size())
                            .arg(diff.Removed.size())
                            .arg(diff.Count(TPairKind::Renumbered))
                            .arg(diff.Count(TPairKind::Changed)));
}

TCompareMark TMain::CompareMarkOf(int32_t index) const
{
    // Marks belong to the library they were made for.
    if (CompareLibraryFile != Document.LibraryFile || CompareMarks.size() != Document.SymbolLibrary.Items.size() ||
        index < 0 || std::size_t(index) >= CompareMarks.size())
        return TCompareMark::None;
    return CompareMarks[std::size_t(index)];
}

void TMain::DrawCompareMark(QPainter& painter, int32_t index, const QRect& rect) const
{
    const TCompareMark mark = CompareMarkOf(index);
    if (mark == TCompareMark::None)
        return;
    painter.save();
    painter.setPen(QPen(MarkColour(mark), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}
