/*
 * Finds the installed dictionaries, picks one, and judges the words of a text against it together
 * with the user's, ignored, program and field words. The shared instance starts without a
 * dictionary: the first misspelled() call returns nothing and asks loadSoon() for one, and load()
 * then emits marksChanged so that callers ask again. Changes to the words, the language or the
 * switch end in that same signal. A search by findInstalledDictionaries() on another thread is
 * handed over under a lock; the object itself has none and belongs to the thread that makes it.
 */
#include "spelling/spelling.h"

#include "desktop/datafiles.h"
#include "desktop/settings.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>

#include <mutex>
#include <optional>
#include <utility>

namespace {

// The constructor reads both keys and the setters write them; a renamed key loses the choice a
// user has saved.
const char *const CheckKey = "Spelling/CheckSpelling";
const char *const LanguageKey = "Spelling/Language";

// One function-local static behind instance(), setInstance() and hasInstance(), made on first use
// and therefore independent of the order in which other statics are built.
std::unique_ptr<Spelling> &sharedSpelling()
{
    static std::unique_ptr<Spelling> spelling;
    return spelling;
}

// Hunspell keeps the typographic apostrophe apart from the typewriter one only in some dictionaries.
QString plainApostrophes(QStringView word)
{
    QString w = word.toString();
    // "don’t" becomes "don't". Words to check, to add and to ignore all pass through here, so a
    // word added with one apostrophe is also found when typed with the other.
    w.replace(QChar(0x2019), QLatin1Char('\''));
    return w;
}

} // namespace

// The name a language has in itself, without a region: the name most of its locales give
// ("English", though en_GB calls itself "British English" and en_US "American English").
QString plainLanguageName(QLocale::Language language)
{
    // Kept for the whole run, because menus and sorting ask for the same names repeatedly and each
    // count goes through every locale of the language.
    static QHash<int, QString> known;
    const auto it = known.constFind(int(language));
    if (it != known.cend())
        return *it;
    QHash<QString, int> votes;
    for (const QLocale &l : QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory))
        ++votes[l.nativeLanguageName()];
    QString name;
    int most = 0;
    // The hash has no fixed order, so equal votes go to the name that sorts first; otherwise the
    // result could differ between runs.
    for (auto v = votes.cbegin(); v != votes.cend(); ++v)
        if (v.value() > most || (v.value() == most && v.key() < name))
            name = v.key(), most = v.value();
    if (name.isEmpty())
        name = QLocale::languageToString(language);
    known.insert(int(language), name);
    return name;
}

// Builds the name from the code's parts: "de_DE_frami" gives the locale de_DE, then the region's
// own name and the rest, as in "Deutsch (Deutschland, frami)".
QString Dictionary::languageName() const
{
    const QStringList parts = code.split(QLatin1Char('_'));
    const QLocale locale(parts.mid(0, 2).join(QLatin1Char('_')));
    // Qt answers with the C locale for a language it does not know; the bare code is then the only
    // name there is.
    if (locale.language() == QLocale::C)
        return code;
    QString name = plainLanguageName(locale.language());
    // A menu item begins with a capital, by the language's own rules ("français" is "Français").
    if (!name.isEmpty())
        name = locale.toUpper(name.left(1)) + name.mid(1);
    QStringList details;
    // A code without a region ("fr") is named with the region its language has first.
    const QString region = locale.nativeTerritoryName();
    // Without a region name from Qt, the code's own second part still tells two dictionaries of
    // one language apart.
    if (!region.isEmpty() && locale.territory() != QLocale::AnyTerritory)
        details << region;
    else if (parts.size() > 1 && !parts[1].isEmpty())
        details << parts[1];
    if (parts.size() > 2)
        details << parts.mid(2).join(QLatin1Char('_'));
    if (!details.isEmpty())
        name += QStringLiteral(" (%1)").arg(details.join(QStringLiteral(", ")));
    return name;
}

QStringList dictionaryFolders()
{
    QStringList folders{QStringLiteral("/usr/share/hunspell")};
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &d : data) {
        const QString f = QDir::cleanPath(d + QStringLiteral("/hunspell"));
        // The data folders usually include /usr/share, which would give the first folder a second
        // time.
        if (!folders.contains(f))
            folders << f;
    }
    return folders;
}

// The order of the folders decides: a code found in an earlier folder hides the same code in a
// later one.
QList<Dictionary> findDictionaries(const QStringList &folders)
{
    QList<Dictionary> found;
    QSet<QString> codes;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList affs = dir.entryList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &aff : affs) {
            // Takes off ".aff", so "en_GB.aff" gives "en_GB".
            const QString code = aff.chopped(4);
            const QString dic = dir.filePath(code + QStringLiteral(".dic"));
            // Hyphenation and thesaurus files share the folder in some systems.
            if (codes.contains(code) || code.startsWith(QLatin1String("hyph_")) || !QFile::exists(dic))
                continue;
            // Noted only once the .dic is found too, so a lone .aff in one folder does not hide a
            // complete pair in a later one.
            codes.insert(code);
            found.append({code, dir.filePath(aff), dic});
        }
    }
    return found;
}

QList<Dictionary> dictionaryChoices(const QList<Dictionary> &dictionaries)
{
    QList<Dictionary> choices;
    QSet<QString> names, files;
    // Of two codes reading one file, the one whose files are no links to the other's is kept; of
    // two with one name, the shorter code.
    QList<Dictionary> byCode = dictionaries;
    // The loop below keeps the first of each name or file, so this order is what picks the winner.
    // Being stable, it leaves codes that tie in the order they were found.
    std::stable_sort(byCode.begin(), byCode.end(), [](const Dictionary &a, const Dictionary &b) {
        const bool aLink = QFileInfo(a.dicPath).isSymLink(), bLink = QFileInfo(b.dicPath).isSymLink();
        return aLink != bLink ? bLink : a.code.size() < b.code.size();
    });
    for (const Dictionary &d : std::as_const(byCode)) {
        const QString name = d.languageName();
        // The canonical path follows links, so two codes linked to one file compare equal. It is
        // empty when the file no longer exists, and an empty path must not count as a shared file.
        const QString file = QFileInfo(d.dicPath).canonicalFilePath();
        if (names.contains(name) || (!file.isEmpty() && files.contains(file)))
            continue;
        names.insert(name);
        files.insert(file);
        choices.append(d);
    }
    std::sort(choices.begin(), choices.end(), [](const Dictionary &a, const Dictionary &b) {
        const int c = QString::localeAwareCompare(a.languageName(), b.languageName());
        return c != 0 ? c < 0 : a.code < b.code;
    });
    return choices;
}

QString cvWordListPath()
{
    for (const QString &folder : installedDataFolders()) {
        const QString path = folder + QStringLiteral("/spelling/cv-words.txt");
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString defaultDictionary(const QList<Dictionary> &dictionaries, const QLocale &locale)
{
    if (dictionaries.isEmpty())
        return {};
    const auto has = [&](const QString &code) {
        return std::any_of(dictionaries.begin(), dictionaries.end(), [&](const Dictionary &d) { return d.code == code; });
    };
    // From the closest match to the loosest: with the locale de_AT, an installed de_AT is taken
    // first, then any other code beginning with "de", then en_GB, then the first in the list.
    if (has(locale.name()))
        return locale.name();
    const QString language = locale.name().section(QLatin1Char('_'), 0, 0);
    for (const Dictionary &d : dictionaries)
        if (locale.language() != QLocale::C && d.code.section(QLatin1Char('_'), 0, 0) == language)
            return d.code;
    if (has(QStringLiteral("en_GB")))
        return QStringLiteral("en_GB");
    return dictionaries.first().code;
}

Spelling::Spelling(const QStringList &folders, const QString &wordListPath, bool remember, QObject *parent,
                   ProviderFactory provider)
    : Spelling(Found{findDictionaries(folders), folders}, wordListPath, remember, parent, std::move(provider))
{
}

Spelling::Spelling(Found found, const QString &wordListPath, bool remember, QObject *parent, ProviderFactory provider)
    : QObject(parent), m_dictionaries(std::move(found.dictionaries)), m_folders(std::move(found.folders)),
      m_remember(remember),
      m_wordListPath(wordListPath), m_providerFactory(std::move(provider))
{
    QString chosen;
    if (m_remember) {
        const QSettings kept = resmoraSettings();
        m_check = kept.value(QLatin1String(CheckKey), true).toBool();
        chosen = kept.value(QLatin1String(LanguageKey)).toString();
    }
    const bool installed = std::any_of(m_dictionaries.begin(), m_dictionaries.end(),
                                       [&](const Dictionary &d) { return d.code == chosen; });
    // A saved language that is no longer installed gives way to the default for this run; the
    // saved choice is not overwritten.
    m_language = installed ? chosen : defaultDictionary(m_dictionaries, QLocale());

    // Single shot and restarted by every marksChangedSoon(), so the signal comes 250 ms after the
    // last of a run of changes.
    m_soon = new QTimer(this);
    m_soon->setSingleShot(true);
    m_soon->setInterval(250);
    connect(m_soon, &QTimer::timeout, this, &Spelling::marksChanged);
    if (m_wordListPath.isEmpty())
        return;
    // Every running copy reads the one word list: a word added in one is known in all. Its folder
    // is made now, so that the copies can watch it before the first word is added.
    QDir().mkpath(QFileInfo(m_wordListPath).absolutePath());
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &Spelling::reloadWordList);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &Spelling::reloadWordList);
    // The first read turns an empty set into the user's words and would emit marksChanged from
    // inside the constructor. The earlier blocking state is put back afterwards.
    const bool quiet = signalsBlocked();
    blockSignals(true);
    reloadWordList();
    blockSignals(quiet);
}

void Spelling::watchWordList()
{
    if (!m_watcher)
        return;
    // The file is watched when it is there; its folder too, for a list that is made or replaced.
    const QFileInfo file(m_wordListPath);
    // The watcher drops a file that is removed or replaced, so each reload comes through here to
    // add it again; a path already watched is not added twice.
    if (file.exists() && !m_watcher->files().contains(m_wordListPath))
        m_watcher->addPath(m_wordListPath);
    if (file.absoluteDir().exists() && !m_watcher->directories().contains(file.absolutePath()))
        m_watcher->addPath(file.absolutePath());
}

void Spelling::reloadWordList()
{
    watchWordList();
    QSet<QString> words;
    QFile list(m_wordListPath);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!list.atEnd()) {
            const QString word = QString::fromUtf8(list.readLine()).trimmed();
            if (!word.isEmpty())
                words.insert(word);
        }
    }
    // The folder's signal also comes for other files in it, and addToDictionary() sets off the
    // watcher with its own write. An unchanged set ends here without a signal.
    if (words == m_userWords)
        return;
    // Only words new to the set go to a loaded provider; without one, load() hands over the whole
    // set later.
    if (m_hunspell)
        for (const QString &w : std::as_const(words))
            if (!m_userWords.contains(w))
                m_hunspell->add(w);
    m_userWords = std::move(words);
    emit marksChanged();
}

bool Spelling::addKnownWords(const QString &listPath)
{
    if (listPath.isEmpty())
        return false;
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!list.atEnd()) {
        const QString word = QString::fromUtf8(list.readLine()).trimmed();
        if (!word.isEmpty() && !word.startsWith(QLatin1Char('#')))
            m_knownWords.insert(word);
    }
    return true;
}

// Replaces what the field named by source gave before. Each token goes in whole and in parts,
// since misspelled() asks about both.
void Spelling::setOwnWords(const QString &source, QStringView text)
{
    QStringList words;
    for (const WordToken &t : checkableTokens(text)) {
        words << text.sliced(t.whole.start, t.whole.length).toString();
        for (const WordRange &p : t.parts)
            words << text.sliced(p.start, p.length).toString();
    }
    words.removeDuplicates();
    // A source not seen before counts as an empty list, so an empty field ends here as well.
    if (m_ownWords.value(source) == words)
        return;
    if (words.isEmpty())
        m_ownWords.remove(source);
    else
        m_ownWords.insert(source, words);
    // Rebuilt from all fields rather than edited: a place named in two fields must stay known when
    // only one of them is cleared.
    QSet<QString> all;
    for (const QStringList &list : std::as_const(m_ownWords))
        for (const QString &w : list)
            all.insert(w);
    if (all == m_ownWordSet)
        return;
    m_ownWordSet = std::move(all);
    // A name is typed a letter at a time: the fields are looked at again once, a moment later.
    marksChangedSoon();
}

void Spelling::marksChangedSoon()
{
    // Before the dictionary is loaded there are no marks to renew, and load() emits the signal
    // itself.
    if (isReady())
        m_soon->start();
}

Spelling::~Spelling() = default;

namespace {
// The installed dictionaries found ahead of the shared instance, for the first one made.
struct FoundAhead {
    std::mutex lock;
    // Set by the first instance and never cleared, which stops a late search from storing a list
    // that nobody would take.
    bool taken = false;
    // Empty optional means not searched yet; an empty list means searched and none found, which
    // need not be repeated.
    std::optional<QList<Dictionary>> dictionaries;
};

FoundAhead &foundAhead()
{
    static FoundAhead found;
    return found;
}

QList<Dictionary> takeInstalledDictionaries()
{
    FoundAhead &ahead = foundAhead();
    // Waits for a search under way rather than reading the folders twice at once.
    const std::lock_guard guard(ahead.lock);
    ahead.taken = true;
    // Leaves nothing behind, so an instance made after this one searches the folders anew.
    std::optional<QList<Dictionary>> found = std::exchange(ahead.dictionaries, std::nullopt);
    return found ? std::move(*found) : findDictionaries(dictionaryFolders());
}
} // namespace

void Spelling::findInstalledDictionaries()
{
    FoundAhead &ahead = foundAhead();
    // Held during the whole search, so that takeInstalledDictionaries() waits for the result
    // instead of starting its own.
    const std::lock_guard guard(ahead.lock);
    // Once the first instance has been made, a later one reads the folders as they are then.
    if (!ahead.taken && !ahead.dictionaries)
        ahead.dictionaries = findDictionaries(dictionaryFolders());
}

// Makes the object on the calling thread, where its timers and watcher then live. Only the
// handover of the found dictionaries is locked, not this pointer.
Spelling &Spelling::instance()
{
    std::unique_ptr<Spelling> &shared = sharedSpelling();
    if (!shared) {
        shared.reset(new Spelling(Found{takeInstalledDictionaries(), dictionaryFolders()}, defaultWordListPath(), true, nullptr, openHunspell));
        shared->addKnownWords(cvWordListPath());
    }
    return *shared;
}

// Destroys the previous object, so references from instance() must not be kept across this call.
// After a null pointer the next instance() makes a new one.
void Spelling::setInstance(std::unique_ptr<Spelling> spelling) { sharedSpelling() = std::move(spelling); }

bool Spelling::hasInstance() { return bool(sharedSpelling()); }

QString Spelling::defaultWordListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/words.txt");
}

bool Spelling::rescanDictionaries()
{
    QList<Dictionary> found = findDictionaries(m_folders);
    const auto same = [](const Dictionary &a, const Dictionary &b) { return a.code == b.code && a.dicPath == b.dicPath; };
    // Compares length, order, code and .dic path; the same dictionaries in another order count as
    // a change.
    if (std::equal(found.begin(), found.end(), m_dictionaries.begin(), m_dictionaries.end(), same))
        return false;
    m_dictionaries = std::move(found);
    const bool chosenThere = std::any_of(m_dictionaries.begin(), m_dictionaries.end(),
                                         [&](const Dictionary &d) { return d.code == m_language; });
    if (!chosenThere) {
        // The chosen one was removed, or there was none: as at start-up, without a saved choice.
        unload();
        m_language = defaultDictionary(m_dictionaries, QLocale());
    }
    emit marksChanged();
    return true;
}

void Spelling::setLanguage(const QString &code)
{
    if (code == m_language
        || std::none_of(m_dictionaries.begin(), m_dictionaries.end(), [&](const Dictionary &d) { return d.code == code; }))
        return;
    m_language = code;
    if (m_remember)
        resmoraSettings().setValue(QLatin1String(LanguageKey), code);
    // Must come before load(), which returns at once while a provider is held and would leave the
    // old language in use.
    unload();
    // A successful load() emits marksChanged itself, so this covers only the switched-off and
    // failed cases and the signal comes once.
    if (!m_check || !load())
        emit marksChanged();
}

void Spelling::setCheckSpelling(bool on)
{
    if (on == m_check)
        return;
    m_check = on;
    if (m_remember)
        resmoraSettings().setValue(QLatin1String(CheckKey), on);
    // Switching on with a dictionary already loaded needs the signal here, because load() then
    // returns true without emitting.
    if (!on || m_hunspell || !load())
        emit marksChanged();
}

void Spelling::unload()
{
    m_hunspell.reset();
    // A failure belongs to the dictionary that was tried; the next one gets its own attempt.
    m_loadFailed = false;
}

bool Spelling::load()
{
    if (m_hunspell)
        return true;
    if (!isOn() || m_loadFailed)
        return false;
    const auto it = std::find_if(m_dictionaries.begin(), m_dictionaries.end(),
                                 [&](const Dictionary &d) { return d.code == m_language; });
    if (it == m_dictionaries.end())
        return false;
    m_hunspell = m_providerFactory(*it);
    if (!m_hunspell) {
        // Remembered because misspelled() calls loadSoon() each time it finds nothing loaded, and
        // would otherwise try the same unreadable files again and again.
        m_loadFailed = true;
        return false;
    }
    // known() finds these in its own set; this makes the provider know them too, before anyone
    // hears of the load.
    for (const QString &w : std::as_const(m_userWords))
        m_hunspell->add(w);
    emit marksChanged();
    return true;
}

void Spelling::loadSoon()
{
    if (m_hunspell || m_loadPending || !isOn() || m_loadFailed)
        return;
    // Many fields may ask before the timer fires; the flag lets them share one load.
    m_loadPending = true;
    // Long enough for the window's first paint to come before the dictionary is read.
    QTimer::singleShot(300, this, [this] {
        // Cleared first, so that a later request can start a new timer. load() looks at the switch
        // again, and loads nothing if it was turned off meanwhile.
        m_loadPending = false;
        load();
    });
}

bool Spelling::inList(const QSet<QString> &list, const QString &word)
{
    if (list.contains(word))
        return true;
    // A listed word may begin a sentence: "Hons" for "hons".
    return word.size() > 1 && word[0].isUpper() && list.contains(word[0].toLower() + word.mid(1));
}

// Needs a loaded provider, which its caller misspelled() makes sure of. The word sets are asked
// first, and ignored and user words must match in case.
bool Spelling::known(QStringView word)
{
    const QString w = plainApostrophes(word);
    if (m_ignored.contains(w) || m_userWords.contains(w) || inList(m_knownWords, w) || inList(m_ownWordSet, w))
        return true;
    return m_hunspell->spell(w);
}

QList<WordRange> Spelling::misspelled(QStringView text, qsizetype caret)
{
    if (!isReady()) {
        loadSoon();
        return {};
    }
    QList<WordRange> wrong;
    for (const WordToken &t : checkableTokens(text, caret)) {
        const QStringView whole = text.sliced(t.whole.start, t.whole.length);
        // When the only part is the whole token, the loop below asks about it anyway, so asking
        // here would be the same question twice.
        const bool single = t.parts.size() == 1 && t.parts.first() == t.whole;
        // The whole first: "co-ordinated" and "A-levels" are words of their own, and "etc." is
        // written with its full stop.
        if ((!single && known(whole)) || (t.fullStop && known(text.sliced(t.whole.start, t.whole.length + 1))))
            continue;
        // Reached when the whole is not known: each part is judged alone, so in "well-knwon" only
        // the second half is marked.
        for (const WordRange &p : t.parts)
            if (!known(text.sliced(p.start, p.length)))
                wrong.append(p);
    }
    return wrong;
}

bool Spelling::isMisspelled(QStringView word)
{
    // Without this, misspelled() would schedule a load; a question about one word does not start
    // one.
    if (!isReady())
        return false;
    const QList<WordRange> wrong = misspelled(word);
    return !wrong.isEmpty();
}

QStringList Spelling::suggestions(QStringView word, int max)
{
    QStringList result;
    if (!isReady())
        return result;
    for (const QString &d : m_hunspell->suggest(plainApostrophes(word))) {
        if (result.size() >= max)
            break;
        // Empty and repeated suggestions are passed over without counting towards max.
        if (!d.isEmpty() && !result.contains(d))
            result << d;
    }
    return result;
}

bool Spelling::addToDictionary(const QString &word)
{
    const QString w = plainApostrophes(word.trimmed());
    // The list holds one word a line, so a word with a line break would be read back as two.
    if (w.isEmpty() || w.contains(QLatin1Char('\n')))
        return false;
    // A word already listed is not written again, but still counts as added and renews the marks.
    if (!m_userWords.contains(w)) {
        QDir().mkpath(QFileInfo(m_wordListPath).absolutePath());
        QFile list(m_wordListPath);
        // Appended, so that another running copy's words are not lost.
        if (!list.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return false;
        if (list.write(w.toUtf8() + '\n') < 0)
            return false;
        list.close();
        // Only after the write, so a word the file did not take is not treated as known. The
        // watcher's later reload then finds the same set and stays silent.
        m_userWords.insert(w);
        if (m_hunspell)
            m_hunspell->add(w);
        // The first added word may have just created the file, which could not be watched before.
        watchWordList();
    }
    emit marksChanged();
    return true;
}

void Spelling::ignoreAll(const QString &word)
{
    // Held apart from the provider, so ignored words stay ignored when the language changes.
    m_ignored.insert(plainApostrophes(word));
    emit marksChanged();
}
