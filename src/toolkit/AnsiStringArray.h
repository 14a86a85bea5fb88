#pragma once
// A growable array of single-byte strings, read line by line from a text
// file. The entries share one block of text, so an array of millions of lines
// takes little more memory than its file and grows without copying millions
// of separate strings. An entry's end is kept in 32 bits: the text read is
// bounded far below 4 GiB (see TextFile).

#include "AnsiString.h"
#include "TextFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace toolkit {

class AnsiStringArray {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(ends_.size()); }
    std::string_view operator[](std::int32_t index) const;
    void Clear();
    /// Makes room for this many bytes of text in one go.
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    /// Reads the file's next line into a new last entry.
    void AppendLine(TextFile& file);

private:
    AnsiString text_;
    std::vector<std::uint32_t> ends_;
};

} // namespace toolkit
