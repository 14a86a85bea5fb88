/*
 * Cuts entries out of one shared text by their end offsets, without copying.
 */
#include "AnsiStringArray.h"

#include <limits>
#include <stdexcept>

namespace toolkit {

// The index is unchecked, and the view holds only until text_ changes.
std::string_view AnsiStringArray::operator[](std::int32_t index) const
{
    const auto i = static_cast<std::size_t>(index);
    // With ends 3 and 7, entry 1 is the 4 bytes from 3.
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

void AnsiStringArray::Clear()
{
    text_ = AnsiString();
    ends_ = {};
}

void AnsiStringArray::AppendLine(TextFile& file)
{
    file.ReadLn(text_);
    if (text_.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("AnsiStringArray");
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

} // namespace toolkit
