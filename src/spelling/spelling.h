#pragma once
// The spelling check of the text fields: the installed Hunspell dictionaries, the chosen one, the
// user's own words and the words ignored for this run. QtCore only; the fields paint what it finds.
#include "spelling/spellprovider.h"
#include "spelling/wordrules.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QLocale;
class QTimer;

// The folders searched for dictionaries: /usr/share/hunspell and the hunspell folder of every
// XDG data folder.
QStringList dictionaryFolders();
// The dictionaries (an .aff with its .dic) in the folders, each code once, the first found kept.
QList<Dictionary> findDictionaries(const QStringList &folders);
// The dictionaries as the user chooses among them: by their names, sorted, each name once (a
// code linked to another's files, as fr_BE to fr_FR in some packages, is left out).
QList<Dictionary> dictionaryChoices(const QList<Dictionary> &dictionaries);
// The code to use when the user has chosen none: the locale's language if installed, else
// British English, else the first found; empty when there is none.
QString defaultDictionary(const QList<Dictionary> &dictionaries, const QLocale &locale);
// The program's own list of CV words (degree and school terms, common abbreviations), in the
// data folders; empty when it is not installed.
QString cvWordListPath();

class Spelling : public QObject {
    Q_OBJECT
public:
    // remember: the switch and the language are kept in the settings (not in tests).
    using ProviderFactory = std::function<std::unique_ptr<SpellProvider>(const Dictionary &)>;
    // remember: the switch and the language are kept in the settings (not in tests). The
    // dictionaries are read by Hunspell unless another provider is given.
    Spelling(const QStringList &folders, const QString &wordListPath, bool remember, QObject *parent = nullptr,
             ProviderFactory provider = openHunspell);
    ~Spelling() override;

    // The one the text fields use; made on first use, reading the settings and the word list but
    // loading no dictionary.
    static Spelling &instance();
    // Looks for the installed dictionaries ahead of instance(), which takes what was found. Start-up
    // runs it on a thread of its own while the window is made; the folders are read once either way.
    static void findInstalledDictionaries();
    // Replaces the shared one (tests: a fixture dictionary, or an empty folder).
    static void setInstance(std::unique_ptr<Spelling> spelling);
    static bool hasInstance();
    // The user's word list: one word a line, in the application's data folder.
    static QString defaultWordListPath();

    const QList<Dictionary> &dictionaries() const { return m_dictionaries; }
    // Reads the dictionary folders again, so that a dictionary installed while the program runs
    // can be chosen; true when the list changed. Cheap enough to run as a menu opens.
    bool rescanDictionaries();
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
    // Words known in every language, one a line ("#" begins a comment): the program's CV words.
    bool addKnownWords(const QString &listPath);
    // The words of one field of the CV that name its own people and places (the writer's name,
    // employers, institutions, referees), known while the field holds them. source names the field.
    void setOwnWords(const QString &source, QStringView text);

signals:
    // The marks of every field may have changed: dictionary loaded or switched, a word added.
    void marksChanged();

private:
    struct Found {
        QList<Dictionary> dictionaries;
        QStringList folders;
    };
    Spelling(Found found, const QString &wordListPath, bool remember, QObject *parent, ProviderFactory provider);
    void unload();
    bool known(QStringView word);
    static bool inList(const QSet<QString> &list, const QString &word);
    // Reads the word list again when another running copy added to it.
    void reloadWordList();
    void watchWordList();
    void marksChangedSoon();

    QList<Dictionary> m_dictionaries;
    QStringList m_folders;
    QString m_language;
    bool m_check = true;
    bool m_remember;
    bool m_loadFailed = false;
    bool m_loadPending = false;
    QString m_wordListPath;
    QSet<QString> m_userWords;
    QSet<QString> m_ignored;
    QSet<QString> m_knownWords;
    QHash<QString, QStringList> m_ownWords;
    QSet<QString> m_ownWordSet;
    ProviderFactory m_providerFactory;
    std::unique_ptr<SpellProvider> m_hunspell;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_soon = nullptr;
};
