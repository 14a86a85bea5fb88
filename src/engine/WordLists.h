#pragma once
// Loading a word list: one entry per line, stored exactly as read.

#include "toolkit/AnsiString.h"
#include "toolkit/TextFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

using toolkit::AnsiString;

/// The window has this many letter slots: a longer entry is never played.
inline constexpr std::int32_t MaxWordLength = 24;

inline constexpr const char* EasyWordsFile = "makkelijkewoordjes.txt";
inline constexpr const char* HardWordsFile = "moeilijkewoordjes.txt";

/// A growable array of single-byte strings. The entries share one block of
/// text, so a list of millions of lines takes little more memory than its
/// file and grows without copying millions of separate strings.
class WordArray {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(ends_.size()); }
    std::string_view operator[](std::int32_t index) const;
    void Clear();
    /// Makes room for this many bytes of text in one go.
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    /// Reads the file's next line into a new last entry.
    void AppendLine(toolkit::TextFile& file);

private:
    AnsiString text_;
    std::vector<std::size_t> ends_;
};

/// Empties the list, then reads every line of the open file into it, raising
/// `count` with each entry; `playable` counts the entries of at most
/// MaxWordLength characters. A failing read ends the loading with the entries
/// read so far kept and the counts equal to their number.
void ReadWordList(toolkit::TextFile& file, WordArray& words, std::int32_t& count, std::int32_t& playable);
