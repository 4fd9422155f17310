#pragma once
// Which stretches of a field's text are words the spelling check looks at. Numbers, acronyms,
// e-mail and web addresses are not words to check, and neither is the word still being typed.
#include <QList>
#include <QStringView>

struct WordRange {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const WordRange &, const WordRange &) = default;
};

// A run of words joined by hyphens or full stops ("co-ordinated", "e.g"), with the full stop that
// follows it where there is one ("etc."): the dictionary is asked about the whole first, and about
// its parts, the words that are checked (not numbers nor acronyms), only when it does not know the
// whole.
struct WordToken {
    WordRange whole;       // without the full stop that follows
    bool fullStop = false; // a full stop follows: a sentence's end or the token's own ("etc.")
    QList<WordRange> parts; // the parts that are checked; never empty
};

// The tokens of text that hold a word to check. caret, where it is not -1, is a position whose token
// is left out: the word being typed is not judged before it is finished.
QList<WordToken> checkableTokens(QStringView text, qsizetype caret = -1);

// Whether the characters of text between a and b are all letters of one word: the caret moved
// from a to b without leaving the word it was in.
bool sameWord(QStringView text, qsizetype a, qsizetype b);
