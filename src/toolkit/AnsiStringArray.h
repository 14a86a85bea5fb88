#pragma once
// A growable array of single-byte strings. The entries share one block of
// text, so an array of millions of entries takes little more memory than
// their text and grows without copying millions of separate strings. An
// entry's end is kept in 32 bits: the text read is bounded far below 4 GiB
// (see TextFile).

#include "AnsiString.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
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
    /// Adds a new last entry: `write` appends its text to the string it is
    /// handed (the end of the shared block), so the text is written in place.
    template <typename Write>
    void Append(Write&& write)
    {
        write(text_);
        if (text_.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("AnsiStringArray");
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }

private:
    AnsiString text_;
    std::vector<std::uint32_t> ends_;
};

} // namespace toolkit
