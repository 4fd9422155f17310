#pragma once
// The spelling check of the text fields: the installed Hunspell dictionaries, the chosen one, the
// user's own words and the words ignored for this run. QtCore only; the fields paint what it finds.
#include "spelling/wordrules.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

class Hunspell;
class QLocale;

struct Dictionary {
    QString code;    // "en_GB": the name of its .aff and .dic files
    QString affPath, dicPath;
    // The language's name in that language ("British English"), else in English.
    QString languageName() const;
};

// The folders searched for dictionaries: /usr/share/hunspell and the hunspell folder of every
// XDG data folder.
QStringList dictionaryFolders();
// The dictionaries (an .aff with its .dic) in the folders, each code once, the first found kept.
QList<Dictionary> findDictionaries(const QStringList &folders);
// The code to use when the user has chosen none: the locale's language if installed, else
// British English, else the first found; empty when there is none.
QString defaultDictionary(const QList<Dictionary> &dictionaries, const QLocale &locale);
// The character set a dictionary's words are written in, from its .aff SET line.
QByteArray dictionaryEncoding(const QString &affPath);

class Spelling : public QObject {
    Q_OBJECT
public:
    // remember: the switch and the language are kept in the settings (not in tests).
    Spelling(const QStringList &folders, const QString &wordListPath, bool remember, QObject *parent = nullptr);
    ~Spelling() override;

    // The one the text fields use; made on first use, reading the settings and the word list but
    // loading no dictionary.
    static Spelling &instance();
    // Replaces the shared one (tests: a fixture dictionary, or an empty folder).
    static void setInstance(std::unique_ptr<Spelling> spelling);
    static bool hasInstance();
    // The user's word list: one word a line, in the application's data folder.
    static QString defaultWordListPath();

    const QList<Dictionary> &dictionaries() const { return m_dictionaries; }
    QString language() const { return m_language; }
    void setLanguage(const QString &code);
    // The user's switch; spelling is only on with a dictionary installed as well.
    bool checkSpelling() const { return m_check; }
    void setCheckSpelling(bool on);
    bool isOn() const { return m_check && !m_language.isEmpty(); }
    // Whether the dictionary is loaded and words can be judged.
    bool isReady() const { return isOn() && m_hunspell; }
    // Loads the dictionary now if it is not yet; false when it cannot be.
    bool load();
    // Loads it a moment from now, after the window is shown; marksChanged follows.
    void loadSoon();

    // The words of text that the dictionary does not know, the caret's word left out. Nothing
    // before the dictionary is loaded: no one waits for it.
    QList<WordRange> misspelled(QStringView text, qsizetype caret = -1);
    bool isMisspelled(QStringView word);
    QStringList suggestions(QStringView word, int max = 5);
    // Keeps the word in the user's word list (file and this run).
    bool addToDictionary(const QString &word);
    // Takes the word as right until the program ends.
    void ignoreAll(const QString &word);
    QString wordListPath() const { return m_wordListPath; }

signals:
    // The marks of every field may have changed: dictionary loaded or switched, a word added.
    void marksChanged();

private:
    void unload();
    QByteArray encode(QStringView word) const;
    QString decode(const std::string &word) const;
    bool known(QStringView word);

    QList<Dictionary> m_dictionaries;
    QString m_language;
    bool m_check = true;
    bool m_remember;
    bool m_loadFailed = false;
    bool m_loadPending = false;
    QString m_wordListPath;
    QSet<QString> m_userWords;
    QSet<QString> m_ignored;
    std::unique_ptr<Hunspell> m_hunspell;
    QByteArray m_encoding;
};
