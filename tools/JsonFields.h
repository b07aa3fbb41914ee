// The number fields of the JSON form of a library, one table per record in
// the order they are written. The writer, the key check and the reader all
// walk these tables, so each field is named once.
#pragma once

#include "library/GisMapTypes.h"

#include <cstdint>
#include <vector>

enum class TJsonFieldType { Byte, Int, Colour };

template <class Record> struct TJsonField {
    const char* Key;
    TJsonFieldType Type;
    uint8_t Record::*Byte;  // set for Byte fields
    int32_t Record::*Int;  // set for Int and Colour fields
};

template <class Record> int64_t FieldValue(const Record& r, const TJsonField<Record>& f)
{
    return f.Byte ? int64_t(r.*f.Byte) : int64_t(r.*f.Int);
}

inline const std::vector<TJsonField<TGisSymbolRecord>>& SymbolJsonFields()
{
    using R = TGisSymbolRecord;
    static const std::vector<TJsonField<R>> fields = {
        {"kind", TJsonFieldType::Byte, &R::Kind, nullptr},
        {"length", TJsonFieldType::Int, nullptr, &R::Length},
        {"height", TJsonFieldType::Int, nullptr, &R::Height},
        {"code", TJsonFieldType::Int, nullptr, &R::Code},
        {"number", TJsonFieldType::Int, nullptr, &R::Number},
        {"group", TJsonFieldType::Int, nullptr, &R::Group},
        {"scaleFrom", TJsonFieldType::Int, nullptr, &R::ScaleFrom},
        {"scaleTo", TJsonFieldType::Int, nullptr, &R::ScaleTo},
    };
    return fields;
}

// The stroke's own fields; its box (minX … maxY) follows them in the file
// form but is optional on reading, so it has a table of its own.
inline const std::vector<TJsonField<TGisStrokeRecord>>& StrokeJsonFields()
{
    using R = TGisStrokeRecord;
    static const std::vector<TJsonField<R>> fields = {
        {"kind", TJsonFieldType::Byte, &R::Kind, nullptr},
        {"reserved1", TJsonFieldType::Byte, &R::Reserved1, nullptr},
        {"reserved2", TJsonFieldType::Byte, &R::Reserved2, nullptr},
        {"brushStyle", TJsonFieldType::Byte, &R::BrushStyle, nullptr},
        {"brushColor", TJsonFieldType::Colour, nullptr, &R::BrushColor},
        {"penColor", TJsonFieldType::Colour, nullptr, &R::PenColor},
        {"penWidth", TJsonFieldType::Int, nullptr, &R::PenWidth},
    };
    return fields;
}

inline const std::vector<TJsonField<TGisStrokeRecord>>& StrokeBoxJsonFields()
{
    using R = TGisStrokeRecord;
    static const std::vector<TJsonField<R>> fields = {
        {"minX", TJsonFieldType::Int, nullptr, &R::MinX},
        {"minY", TJsonFieldType::Int, nullptr, &R::MinY},
        {"maxX", TJsonFieldType::Int, nullptr, &R::MaxX},
        {"maxY", TJsonFieldType::Int, nullptr, &R::MaxY},
    };
    return fields;
}

// The keys of a table, for the check of an object's keys.
template <class Record>
std::vector<const char*> JsonKeys(const std::vector<TJsonField<Record>>& fields, std::vector<const char*> more = {})
{
    std::vector<const char*> keys;
    for (const TJsonField<Record>& f : fields)
        keys.push_back(f.Key);
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}
