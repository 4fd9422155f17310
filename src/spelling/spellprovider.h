#pragma once
// The engine behind the spelling check, as the render plugin has one behind the preview: the
// fields and the word rules talk to Spelling, and Spelling talks only to this interface, so that
// Hunspell (hunspellprovider.cpp) is one engine among any that can judge a word.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

struct Dictionary {
    QString code;    // "en_GB": the name of its .aff and .dic files
    QString affPath, dicPath;
    // The language and its region, each in that language: "English (United Kingdom)",
    // "Deutsch (Deutschland)"; a variant of the code ("de_DE_frami") is named after them.
    QString languageName() const;
};

class SpellProvider {
public:
    virtual ~SpellProvider() = default;
    // Whether the dictionary knows the word, as written (a capital at a sentence start included).
    virtual bool spell(QStringView word) = 0;
    virtual QStringList suggest(QStringView word) = 0;
    // Takes a word as known for as long as the provider lives.
    virtual void add(QStringView word) = 0;
};

// Hunspell with the dictionary's .aff and .dic; null when they cannot be read.
std::unique_ptr<SpellProvider> openHunspell(const Dictionary &dictionary);
// The character set a dictionary's words are written in, from its .aff SET line.
QByteArray dictionaryEncoding(const QString &affPath);
