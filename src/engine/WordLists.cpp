#include "WordLists.h"

#include "U_Vorrel.h"

void ReadWordList(toolkit::TextFile& file, toolkit::AnsiStringArray& words, std::int32_t& count,
                  std::int32_t& playable)
{
    count = 0;
    playable = 0;
    words.Clear();
    // Room for the whole file's text at once: the lines themselves are not counted beforehand.
    words.ReserveText(file.Size());
    while (!file.Eof()) {
        // Each line is read straight into the list's text.
        words.Append([&file](toolkit::AnsiString& text) { file.ReadLn(text); });
        ++count;
        if (static_cast<std::int32_t>(words[count - 1].size()) <= MaxWordLength)
            ++playable;
    }
}
