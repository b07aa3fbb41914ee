// The symbol table's rows: one per symbol of the document's library, read
// from the library as the view asks (no copy, no widget per row), and the
// proxy that sorts and filters them. Thumbnails are drawn only for the rows
// the view shows, and kept in a small cache.
#pragma once

#include "library/GisMapTypes.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <vector>

struct TDeletionMarks;

class TSymbolTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Thumbnail, Name, Kind, Code, Number, Group, Scale, Size, Marked, ColumnCount };
    // The value a column is sorted by (a number, or the name's text).
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ThumbnailSide = 32;

    TSymbolTableModel(const TGisSymbols& library, const TDeletionMarks& marks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The library changed: rows are read afresh (a reset only when their
    // number changed, so that the view keeps its selection otherwise).
    void Reload();

private:
    const TGisSymbols& Library;
    const TDeletionMarks& Marks;
    int Rows = 0;
    mutable QCache<int, QPixmap> Thumbnails{512};
};

// Sorting by any column and filtering by a typed text, found in the name,
// the code or the number; optionally only the symbols whose code another
// symbol shares.
class TSymbolTableFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    TSymbolTableFilter(const TGisSymbols& library, QObject* parent = nullptr);

    void SetText(const QString& text);
    // On: only the symbols of each code that more than one symbol has
    // (found again at each call, as the library stands).
    void SetDuplicateCodesOnly(bool on);
    bool DuplicateCodesOnly() const { return DuplicatesOnly; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const TGisSymbols& Library;
    QString Text;
    bool DuplicatesOnly = false;
    std::vector<bool> Duplicated;  // by symbol index, while DuplicatesOnly
};

// Per symbol index: whether another symbol of the library has its code.
std::vector<bool> SymbolsWithSharedCode(const TGisSymbols& library);
