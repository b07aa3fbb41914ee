// What a conversion could not carry, symbol by symbol. A reader of a foreign
// file (or a writer of one) fills one entry per symbol of its source, in the
// source's order; a symbol with no loss named came across exactly. Tags come
// from a small closed vocabulary (LossVocabulary), documented for users in
// docs/loss-report.md, so that scripts can count them.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct TLoss {
    QString Tag;  // one of LossVocabulary()
    QString Detail;  // one sentence for a person
};

struct TSymbolLosses {
    QString Code;  // as the source writes it ("101.1", "345")
    QString Name;
    QString Type;  // "point", "line", "area", "combined" or "text"
    bool Imported = true;  // false: the symbol was left out
    std::vector<TLoss> Losses;

    bool Exact() const { return Imported && Losses.empty(); }
    void Add(const QString& tag, const QString& detail);
};

struct TLossReport {
    QString Source;  // the file's name as the user gave it
    std::vector<TSymbolLosses> Symbols;
};

struct TLossTag {
    const char* Tag;
    const char* Meaning;
};

// Every tag a reader or writer may use, with its meaning.
const std::vector<TLossTag>& LossVocabulary();
bool IsLossTag(const QString& tag);

// {"source": ..., "symbols": [{"code", "name", "type", "imported", "losses":
// [{"tag", "detail"}]}]}, indented, UTF-8.
QByteArray LossReportJson(const TLossReport& report);

struct TLossCounts {
    int Exact = 0;
    int Lossy = 0;  // imported with losses
    int Left = 0;  // not imported
};
TLossCounts CountLosses(const TLossReport& report);

// "191 symbols: 17 exact, 174 with losses, 3 not imported".
QString LossSummary(const TLossReport& report);
