#!/usr/bin/env python3
"""How hard the word lists are for a player who plays by letter counts.

For each word the player tries, one letter at a time, the untried letter held
by most words of the Dutch dictionary that have the word's length and still
fit what the board shows (the revealed letters at their places, no wrong
letter anywhere), until the word is found or the tenth wrong letter falls.
Prints, per list, the games lost, the mean number of wrong letters and the
range of lengths, and names the words that the dictionary does not hold.

    tools/wordlist-figures.py [--dictionary FILE] [--lost] LIST...

The dictionary is wdutch's word list (scripts/install-deps.sh maintainer).
Its words are upper-cased, the IJ ligature becomes I and J, and only words of
the capitals A to Z remain, as in the game's lists.
"""

import argparse
import collections
import string
import sys

MAX_WRONG = 10
LETTERS = string.ascii_uppercase


def normalise(word):
    """The dictionary word as the game would write it, or None."""
    word = word.strip().upper().replace("\u0132", "IJ")
    if word and all(c in LETTERS for c in word):
        return word
    return None


def load_dictionary(path):
    by_length = collections.defaultdict(set)
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            word = normalise(line)
            if word:
                by_length[len(word)].add(word)
    return {length: sorted(words) for length, words in by_length.items()}


class Player:
    def __init__(self, dictionary):
        self.dictionary = dictionary
        # Many games share their first boards: the letter each board leads
        # to is worked out once.
        self.known = {}

    def play(self, word):
        """Returns the number of wrong letters; MAX_WRONG is a lost game."""
        board = "_" * len(word)
        wrong = ""
        words = self.dictionary.get(len(word), [])
        while "_" in board and len(wrong) < MAX_WRONG:
            key = (board, wrong)
            if key not in self.known:
                self.known[key] = choose(words, board + wrong)
            letter = self.known[key]
            if letter in word:
                board = "".join(c if c == letter else b for c, b in zip(word, board))
                words = [w for w in words if fits(w, letter, board)]
            else:
                wrong = "".join(sorted(wrong + letter))
                words = [w for w in words if letter not in w]
        return len(wrong)


def choose(words, tried):
    """The untried letter held by most of the words; among equals, the first
    in the alphabet."""
    counts = collections.Counter()
    for word in words:
        counts.update(set(word))
    untried = [c for c in LETTERS if c not in tried]
    return max(untried, key=lambda c: (counts[c], -ord(c)))


def fits(word, letter, board):
    """Whether the word holds the letter exactly where the board shows it."""
    return all((c == letter) == (b == letter) for c, b in zip(word, board))


def read_list(path):
    with open(path, "rb") as file:
        return file.read().decode("ascii").split("\n")[:-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lists", nargs="+", metavar="LIST")
    parser.add_argument("--dictionary", default="/usr/share/dict/dutch")
    parser.add_argument("--lost", action="store_true", help="name the words lost")
    args = parser.parse_args()

    dictionary = load_dictionary(args.dictionary)
    known = {w for words in dictionary.values() for w in words}
    player = Player(dictionary)
    for path in args.lists:
        words = read_list(path)
        wrong = [player.play(w) for w in words]
        lost = [w for w, n in zip(words, wrong) if n >= MAX_WRONG]
        lengths = [len(w) for w in words]
        print(f"{path}: {len(words)} words, {min(lengths)}-{max(lengths)} letters"
              f" (mean {sum(lengths) / len(words):.1f}); lost {len(lost)}"
              f" ({100 * len(lost) / len(words):.1f} %); mean wrong letters"
              f" {sum(wrong) / len(words):.2f}")
        if args.lost and lost:
            print("  lost: " + " ".join(lost))
        missing = [w for w in words if w not in known]
        if missing:
            print("  not in the dictionary: " + " ".join(missing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
