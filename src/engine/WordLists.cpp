#include "WordLists.h"

std::string_view WordArray::operator[](std::int32_t index) const
{
    const auto i = static_cast<std::size_t>(index);
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

void WordArray::Clear()
{
    text_ = AnsiString();
    ends_ = {};
}

void WordArray::AppendLine(toolkit::TextFile& file)
{
    file.ReadLn(text_);
    ends_.push_back(text_.size());
}

void ReadWordList(toolkit::TextFile& file, WordArray& words, std::int32_t& count, std::int32_t& playable)
{
    count = 0;
    playable = 0;
    words.Clear();
    // Room for the whole file's text at once: the lines themselves are not counted beforehand.
    words.ReserveText(file.Size());
    while (!file.Eof()) {
        words.AppendLine(file);
        ++count;
        if (static_cast<std::int32_t>(words[count - 1].size()) <= MaxWordLength)
            ++playable;
    }
}
