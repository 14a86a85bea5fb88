#pragma once
// Loading a word list: one entry per line, stored exactly as read.

#include "toolkit/AnsiStringArray.h"
#include "toolkit/TextFile.h"

#include <cstdint>

inline constexpr const char* EasyWordsFile = "makkelijkewoordjes.txt";
inline constexpr const char* HardWordsFile = "moeilijkewoordjes.txt";

/// Empties the list, then reads every line of the open file into it, raising
/// `count` with each entry; `playable` counts the entries of at most
/// MaxWordLength characters. A failing read ends the loading with the entries
/// read so far kept and the counts equal to their number.
void ReadWordList(toolkit::TextFile& file, toolkit::AnsiStringArray& words, std::int32_t& count,
                  std::int32_t& playable);
