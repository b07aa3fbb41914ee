// Names of the Mapper file: its namespace, and our own namespace for what
// Mapper has no field for (an element inside <symbol> that Mapper's loader
// skips without a word: a symbol's loader ignores child elements it does not
// know).
#pragma once

inline constexpr char kMapperNamespace[] = "http://openorienteering.org/apps/mapper/xml/v2";
// The older namespace that Mapper still reads.
inline constexpr char kMapperOldNamespace[] = "http://oorienteering.sourceforge.net/mapper/xml/v2";
inline constexpr char kOurNamespace[] = "https://glyphsmith.invalid/mapper/1";
inline constexpr char kOurPrefix[] = "gs";
// The id of the symbol set that our writer gives the file: a symbol without
// our element in such a file was written by us and then saved by Mapper.
inline constexpr char kOurSymbolSetId[] = "Glyphsmith";

// Mapper symbol types.
enum : int { mtPoint = 1, mtLine = 2, mtArea = 4, mtText = 8, mtCombined = 16 };

// Mapper's coordinate flags.
enum : int { mfCurveStart = 1, mfClosePoint = 2, mfGapPoint = 4, mfHolePoint = 16, mfDashPoint = 32 };

// The versions of the file this reader knows (those Mapper 0.9.5 reads
// with text coordinates), and the one it writes.
inline constexpr int kMinMapperVersion = 6;
inline constexpr int kMaxMapperVersion = 9;
inline constexpr int kWrittenMapperVersion = 9;
