// The typed forms of the batch edits, shared by glbtool edit and the
// editor's window: a scale "1.5" or "A/B", a colour (decimal as glbtool dump
// writes it, or 0x hexadecimal), "OLD=NEW" pairs and a code range "A-B".
// Each returns false with `error` saying what is wrong with the text.
#pragma once

#include "upkeep/BatchEdits.h"

#include <QString>

#include <map>

bool ParseScaleText(const QString& text, TScale& scale, QString& error);
bool ParseColourText(const QString& text, int32_t& colour, QString& error);
// "OLD=NEW" pairs separated by commas, spaces or semicolons, added to
// `pairs`; colours when `colours`, else codes. A key given two different
// values is refused.
bool ParsePairsText(const QString& text, bool colours, std::map<int32_t, int32_t>& pairs, QString& error);
// "A-B" or one code; negative codes too ("-5--1").
bool ParseCodeRangeText(const QString& text, TRange& range, QString& error);
