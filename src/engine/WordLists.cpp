#include "WordLists.h"

void ReadWordList(toolkit::TextFile& file, std::vector<AnsiString>& words, std::int32_t& count,
                  std::vector<std::int32_t>& playable)
{
    count = 0;
    words.clear();
    playable.clear();
    while (!file.Eof()) {
        AnsiString line = file.ReadLn();
        if (static_cast<std::int32_t>(line.size()) <= MaxWordLength)
            playable.push_back(count);
        words.push_back(std::move(line));
        ++count;
    }
}
