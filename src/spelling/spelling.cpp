#include "spelling/spelling.h"

#include "desktop/settings.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>

namespace {

const char *const CheckKey = "Spelling/CheckSpelling";
const char *const LanguageKey = "Spelling/Language";

std::unique_ptr<Spelling> &sharedSpelling()
{
    static std::unique_ptr<Spelling> spelling;
    return spelling;
}

// Hunspell keeps the typographic apostrophe apart from the typewriter one only in some dictionaries.
QString plainApostrophes(QStringView word)
{
    QString w = word.toString();
    w.replace(QChar(0x2019), QLatin1Char('\''));
    return w;
}

} // namespace

QString Dictionary::languageName() const
{
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return code;
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        name = QLocale::languageToString(locale.language());
    // "English" alone would not tell en_GB from en_US where the locale data has no own name.
    if (code.contains(QLatin1Char('_')) && !name.contains(QLocale::territoryToString(locale.territory()))
        && name == QLocale::languageToString(locale.language()))
        name += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    return name;
}

QStringList dictionaryFolders()
{
    QStringList folders{QStringLiteral("/usr/share/hunspell")};
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &d : data) {
        const QString f = QDir::cleanPath(d + QStringLiteral("/hunspell"));
        if (!folders.contains(f))
            folders << f;
    }
    return folders;
}

QList<Dictionary> findDictionaries(const QStringList &folders)
{
    QList<Dictionary> found;
    QSet<QString> codes;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList affs = dir.entryList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &aff : affs) {
            const QString code = aff.chopped(4);
            const QString dic = dir.filePath(code + QStringLiteral(".dic"));
            // Hyphenation and thesaurus files share the folder in some systems.
            if (codes.contains(code) || code.startsWith(QLatin1String("hyph_")) || !QFile::exists(dic))
                continue;
            codes.insert(code);
            found.append({code, dir.filePath(aff), dic});
        }
    }
    return found;
}

QString defaultDictionary(const QList<Dictionary> &dictionaries, const QLocale &locale)
{
    if (dictionaries.isEmpty())
        return {};
    const auto has = [&](const QString &code) {
        return std::any_of(dictionaries.begin(), dictionaries.end(), [&](const Dictionary &d) { return d.code == code; });
    };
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

QByteArray dictionaryEncoding(const QString &affPath)
{
    QFile f(affPath);
    if (!f.open(QIODevice::ReadOnly))
        return "ISO8859-1";
    // Hunspell reads SET wherever it stands; a byte-order mark may come first.
    while (!f.atEnd()) {
        QByteArray line = f.readLine(4096).trimmed();
        if (line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3);
        if (line.startsWith("SET ") || line.startsWith("SET\t"))
            return line.mid(4).trimmed();
    }
    return "ISO8859-1";
}

Spelling::Spelling(const QStringList &folders, const QString &wordListPath, bool remember, QObject *parent)
    : QObject(parent), m_dictionaries(findDictionaries(folders)), m_remember(remember), m_wordListPath(wordListPath)
{
    QString chosen;
    if (m_remember) {
        const QSettings kept = resmoraSettings();
        m_check = kept.value(QLatin1String(CheckKey), true).toBool();
        chosen = kept.value(QLatin1String(LanguageKey)).toString();
    }
    const bool installed = std::any_of(m_dictionaries.begin(), m_dictionaries.end(),
                                       [&](const Dictionary &d) { return d.code == chosen; });
    m_language = installed ? chosen : defaultDictionary(m_dictionaries, QLocale());

    QFile list(m_wordListPath);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!list.atEnd()) {
            const QString word = QString::fromUtf8(list.readLine()).trimmed();
            if (!word.isEmpty())
                m_userWords.insert(word);
        }
    }
}

Spelling::~Spelling() = default;

Spelling &Spelling::instance()
{
    std::unique_ptr<Spelling> &shared = sharedSpelling();
    if (!shared)
        shared = std::make_unique<Spelling>(dictionaryFolders(), defaultWordListPath(), true);
    return *shared;
}

void Spelling::setInstance(std::unique_ptr<Spelling> spelling) { sharedSpelling() = std::move(spelling); }

bool Spelling::hasInstance() { return bool(sharedSpelling()); }

QString Spelling::defaultWordListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/words.txt");
}

void Spelling::setLanguage(const QString &code)
{
    if (code == m_language
        || std::none_of(m_dictionaries.begin(), m_dictionaries.end(), [&](const Dictionary &d) { return d.code == code; }))
        return;
    m_language = code;
    if (m_remember)
        resmoraSettings().setValue(QLatin1String(LanguageKey), code);
    unload();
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
    if (!on || m_hunspell || !load())
        emit marksChanged();
}

void Spelling::unload()
{
    m_hunspell.reset();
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
    m_encoding = dictionaryEncoding(it->affPath).toUpper();
    // Hunspell reports no failure to read its files: a dictionary that cannot be read is left out.
    if (!QFileInfo(it->affPath).isReadable() || !QFileInfo(it->dicPath).isReadable()) {
        m_loadFailed = true;
        return false;
    }
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(it->affPath).constData(),
                                            QFile::encodeName(it->dicPath).constData());
    for (const QString &w : std::as_const(m_userWords))
        m_hunspell->add(encode(w).toStdString());
    emit marksChanged();
    return true;
}

void Spelling::loadSoon()
{
    if (m_hunspell || m_loadPending || !isOn() || m_loadFailed)
        return;
    m_loadPending = true;
    // Long enough for the window's first paint to come before the dictionary is read.
    QTimer::singleShot(300, this, [this] {
        m_loadPending = false;
        load();
    });
}

QByteArray Spelling::encode(QStringView word) const
{
    if (m_encoding == "UTF-8" || m_encoding == "UTF8")
        return word.toUtf8();
    if (m_encoding == "ISO8859-1" || m_encoding == "ISO-8859-1")
        return word.toLatin1();
    QStringEncoder encoder(m_encoding.constData());
    // Qt knows few 8-bit sets by itself; Latin-1 is the nearest guess for the rest.
    return encoder.isValid() ? QByteArray(encoder.encode(word)) : word.toLatin1();
}

QString Spelling::decode(const std::string &word) const
{
    const QByteArrayView bytes(word.data(), qsizetype(word.size()));
    if (m_encoding == "UTF-8" || m_encoding == "UTF8")
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(m_encoding.constData());
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

bool Spelling::known(QStringView word)
{
    const QString w = plainApostrophes(word);
    if (m_ignored.contains(w) || m_userWords.contains(w))
        return true;
    return m_hunspell->spell(encode(w).toStdString());
}

QList<WordRange> Spelling::misspelled(QStringView text, qsizetype caret)
{
    if (!isReady()) {
        loadSoon();
        return {};
    }
    QList<WordRange> wrong;
    for (const WordRange &r : checkableWords(text, caret))
        if (!known(text.sliced(r.start, r.length)))
            wrong.append(r);
    return wrong;
}

bool Spelling::isMisspelled(QStringView word)
{
    if (!isReady())
        return false;
    const QList<WordRange> words = checkableWords(word);
    return words.size() == 1 && words.first().length == word.size() && !known(word);
}

QStringList Spelling::suggestions(QStringView word, int max)
{
    QStringList result;
    if (!isReady())
        return result;
    for (const std::string &s : m_hunspell->suggest(encode(plainApostrophes(word)).toStdString())) {
        if (result.size() >= max)
            break;
        const QString d = decode(s);
        if (!d.isEmpty() && !result.contains(d))
            result << d;
    }
    return result;
}

bool Spelling::addToDictionary(const QString &word)
{
    const QString w = plainApostrophes(word.trimmed());
    if (w.isEmpty() || w.contains(QLatin1Char('\n')))
        return false;
    if (!m_userWords.contains(w)) {
        QDir().mkpath(QFileInfo(m_wordListPath).absolutePath());
        QFile list(m_wordListPath);
        // Appended, so that another running copy's words are not lost.
        if (!list.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return false;
        if (list.write(w.toUtf8() + '\n') < 0)
            return false;
        list.close();
        m_userWords.insert(w);
        if (m_hunspell)
            m_hunspell->add(encode(w).toStdString());
    }
    emit marksChanged();
    return true;
}

void Spelling::ignoreAll(const QString &word)
{
    m_ignored.insert(plainApostrophes(word));
    emit marksChanged();
}
