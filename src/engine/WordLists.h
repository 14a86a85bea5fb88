#pragma once
// Loading a word list: one entry per line, stored exactly as read.

#include "toolkit/AnsiString.h"
#include "toolkit/TextFile.h"

#include <cstdint>
#include <vector>

using toolkit::AnsiString;

/// The window has this many letter slots: a longer entry is never played.
inline constexpr std::int32_t MaxWordLength = 24;

inline constexpr const char* EasyWordsFile = "makkelijkewoordjes.txt";
inline constexpr const char* HardWordsFile = "moeilijkewoordjes.txt";

/// Empties the list, then reads every line of the open file into it, raising
/// `count` with each entry. `playable` receives the index of every entry of
/// at most 24 characters. A failing read ends the loading with the entries
/// read so far kept and the count equal to their number.
void ReadWordList(toolkit::TextFile& file, std::vector<AnsiString>& words, std::int32_t& count,
                  std::vector<std::int32_t>& playable);
