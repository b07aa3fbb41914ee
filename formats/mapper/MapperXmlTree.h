// A Mapper file read into a small tree of elements, under limits: the file's
// size, the depth of nesting and the number of elements are bounded, and a
// document type declaration (the only way to entities beyond the five
// built-in ones) is refused, so any input costs bounded time and memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

struct TXmlNode {
    QString Name;  // local name
    bool Ours = false;  // in our own namespace (MapperNames.h)
    std::vector<std::pair<QString, QString>> Attributes;
    QString Text;  // character data directly inside, of <coords> only
    std::vector<TXmlNode> Children;
    qint64 Line = 0;

    // The attribute's value; `fallback` when absent.
    QString Attr(const char* name, const QString& fallback = {}) const;
    bool Has(const char* name) const;
    // The first child of that name (not ours), nullptr when there is none.
    const TXmlNode* Child(const char* name) const;
    // The first child of ours with that name.
    const TXmlNode* OurChild(const char* name) const;
};

struct TXmlLimits {
    qint64 MaxBytes = 128LL << 20;
    int MaxDepth = 64;
    qint64 MaxElements = 2'000'000;  // some 28 000 symbols of our own
};

// The document's root element into `root`; false with a one-line reason in
// `error` otherwise.
bool ReadXmlTree(const QByteArray& bytes, TXmlNode& root, QString* error, const TXmlLimits& limits = {});
