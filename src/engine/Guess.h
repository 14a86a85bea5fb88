#pragma once
// Trying one character against the word of the current game.

#include "toolkit/AnsiString.h"

#include <cstdint>

/// True exactly for the capitals A to Z: only these count as wrong letters.
bool IsLetterAZ(char ch);

/// True when the character was tried before in this game; otherwise records
/// it in UsedLetters and returns false.
bool CheckAndRecordLetter(const toolkit::AnsiString& letter);

/// The number of distinct characters (by byte value) among the first
/// WordLength characters of the word.
std::int32_t CountDistinctLetters(const toolkit::AnsiString& word);

/// The try: the character in the letter field against the current word,
/// with its messages, wrong letters, stage pictures, and the win or loss.
void EvaluateTry();
