/*
 * Serves the library to a table view cell by cell and decides which rows appear and in what order.
 * The model answers from the library at the moment of asking and stores just its row count and the
 * drawn thumbnails. The proxy sorts by the model's SortRole values but filters by looking into the
 * library directly, so a source row must equal a symbol index. Both classes hold references: the
 * library and the marks must outlive them, and Reload must follow a change before the view matches
 * the library again.
 */
#include "editor/SymbolTableModel.h"

#include "editor/editing/DeletionMarks.h"
#include "editor/editing/Thumbnail.h"
#include "library/SymbolLists.h"

#include <unordered_map>

namespace {

// Two 32-bit values as one key that sorts by the first, then the second.
qlonglong PairKey(int32_t first, int32_t second)
{
    // Without the uint32_t step a negative second value would be sign-extended over the upper half
    // and wipe out the first: PairKey(1, -1) would be plain -1.
    return (qlonglong(first) << 32) | qlonglong(uint32_t(second));
}

QString ListName(const QStringList& names, int value)
{
    // A value without a name is shown as its number, so it stays visible in the table: with three
    // kinds, 255 appears as "255".
    return value >= 0 && value < names.size() ? names[value] : QString::number(value);
}

}  // namespace

TSymbolTableModel::TSymbolTableModel(const TGisSymbols& library, const TDeletionMarks& marks, QObject* parent)
    : QAbstractTableModel(parent), Library(library), Marks(marks), Rows(int(library.Items.size()))
{
}

int TSymbolTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children; answering 0 under a valid parent keeps the model a flat table.
    return parent.isValid() ? 0 : Rows;
}

int TSymbolTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSymbolTableModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // Rows is the count last announced to the view, and the library may have shrunk since, so both
    // limits are checked before indexing.
    if (!index.isValid() || row < 0 || row >= Rows || std::size_t(row) >= Library.Items.size())
        return {};
    const TGisSymbol& s = Library.Items[std::size_t(row)];
    if (role == Qt::DecorationRole && index.column() == Thumbnail) {
        if (const QPixmap* cached = Thumbnails.object(row))
            return *cached;
        auto* pixmap = new QPixmap(QPixmap::fromImage(RenderThumbnail(Library, row, ThumbnailSide, ThumbnailSide)));
        // Copied before the insert, because the cache then owns the pixmap and may delete it. The
        // copy shares its pixels and costs little.
        const QPixmap shown = *pixmap;
        Thumbnails.insert(row, pixmap);
        return shown;
    }
    // Sort values are raw, so code 9 comes before 10, and kinds and groups follow their stored
    // values, not their names. The first column sorts by row, which brings back the library's
    // order.
    if (role == SortRole) {
        switch (index.column()) {
        case Thumbnail: return row;
        case Name: return SymbolNameText(s);
        case Kind: return int(s.Kind);
        case Code: return s.Code;
        case Number: return s.Number;
        case Group: return s.Group;
        case Scale: return PairKey(s.ScaleFrom, s.ScaleTo);
        case Size: return PairKey(s.Length, s.Height);
        case Marked: return Marks.IsMarked(row);
        }
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Thumbnail: return row + 1;
    // A name of several lines is joined into one to fit the row; the sort value above keeps its
    // breaks.
    case Name: return SymbolNameText(s).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    case Kind: return ListName(SymbolKindNames(), s.Kind);
    case Code: return s.Code;
    case Number: return s.Number;
    case Group: return ListName(SymbolGroupNames(), s.Group);
    case Scale: return QStringLiteral("%1 – %2").arg(s.ScaleFrom).arg(s.ScaleTo);
    case Size: return QStringLiteral("%1 × %2").arg(s.Length).arg(s.Height);
    case Marked: return Marks.IsMarked(row) ? QStringLiteral("да") : QString();
    }
    return {};
}

QVariant TSymbolTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles stand in the order of TColumn, so a new column needs its title at the same position
    // as well as a case in both switches of data.
    static const char* const titles[ColumnCount] = {"№",      "Название", "Вид",    "Код",    "Номер",
                                                    "Группа", "Масштаб",  "Размер", "Удалить"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

void TSymbolTableModel::Reload()
{
    // Thumbnails are kept by row number, and after a change a row may hold another symbol, so they
    // go before the signals make the view ask again.
    Thumbnails.clear();
    const int rows = int(Library.Items.size());
    if (rows != Rows) {
        beginResetModel();
        Rows = rows;
        endResetModel();
        return;
    }
    // With no rows there is no valid last index to announce.
    if (Rows > 0)
        emit dataChanged(index(0, 0), index(Rows - 1, ColumnCount - 1));
}

TSymbolTableFilter::TSymbolTableFilter(const TGisSymbols& library, QObject* parent)
    : QSortFilterProxyModel(parent), Library(library)
{
    setSortRole(TSymbolTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // This lets the dataChanged sent by Reload make the proxy sort and filter again by itself.
    setDynamicSortFilter(true);
}

void TSymbolTableFilter::SetText(const QString& text)
{
    Text = text.trimmed();
    invalidateFilter();
}

void TSymbolTableFilter::SetDuplicateCodesOnly(bool on)
{
    DuplicatesOnly = on;
    // Computed before the filter is invalidated, since filterAcceptsRow reads it. It does not
    // follow later changes of the library, so the call has to be repeated after them.
    Duplicated = on ? SymbolsWithSharedCode(Library) : std::vector<bool>();
    invalidateFilter();
}

bool TSymbolTableFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (sourceRow < 0 || std::size_t(sourceRow) >= Library.Items.size())
        return false;
    // A symbol added since the set was computed lies past its end and stays hidden until the set
    // is renewed.
    if (DuplicatesOnly && (std::size_t(sourceRow) >= Duplicated.size() || !Duplicated[std::size_t(sourceRow)]))
        return false;
    if (Text.isEmpty())
        return true;
    const TGisSymbol& s = Library.Items[std::size_t(sourceRow)];
    // Numbers match on any run of their digits: "12" finds code 3125.
    return SymbolNameText(s).contains(Text, Qt::CaseInsensitive) || QString::number(s.Code).contains(Text) ||
           QString::number(s.Number).contains(Text);
}

std::vector<bool> SymbolsWithSharedCode(const TGisSymbols& library)
{
    // Counts first and marks second, because a code's first symbol cannot know of later ones:
    // codes 5, 7, 5 give true, false, true.
    std::unordered_map<int32_t, int> counts;
    for (const TGisSymbol& s : library.Items)
        ++counts[s.Code];
    std::vector<bool> shared(library.Items.size());
    for (std::size_t i = 0; i < library.Items.size(); ++i)
        shared[i] = counts[library.Items[i].Code] > 1;
    return shared;
}
