#include "spelling/spellprovider.h"

#include <hunspell.hxx>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Hunspell takes and gives words in the dictionary's own character set.
class HunspellProvider : public SpellProvider {
public:
    HunspellProvider(const Dictionary &d)
        : m_encoding(dictionaryEncoding(d.affPath).toUpper()),
          m_hunspell(QFile::encodeName(d.affPath).constData(), QFile::encodeName(d.dicPath).constData())
    {
    }

    bool spell(QStringView word) override { return m_hunspell.spell(encode(word).toStdString()); }

    QStringList suggest(QStringView word) override
    {
        QStringList result;
        for (const std::string &s : m_hunspell.suggest(encode(word).toStdString()))
            result << decode(s);
        return result;
    }

    void add(QStringView word) override { m_hunspell.add(encode(word).toStdString()); }

private:
    QByteArray encode(QStringView word) const
    {
        if (m_encoding == "UTF-8" || m_encoding == "UTF8")
            return word.toUtf8();
        if (m_encoding == "ISO8859-1" || m_encoding == "ISO-8859-1")
            return word.toLatin1();
        QStringEncoder encoder(m_encoding.constData());
        // Qt knows few 8-bit sets by itself; Latin-1 is the nearest guess for the rest.
        return encoder.isValid() ? QByteArray(encoder.encode(word)) : word.toLatin1();
    }

    QString decode(const std::string &word) const
    {
        const QByteArrayView bytes(word.data(), qsizetype(word.size()));
        if (m_encoding == "UTF-8" || m_encoding == "UTF8")
            return QString::fromUtf8(bytes);
        QStringDecoder decoder(m_encoding.constData());
        return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
    }

    QByteArray m_encoding;
    Hunspell m_hunspell;
};

} // namespace

std::unique_ptr<SpellProvider> openHunspell(const Dictionary &dictionary)
{
    // Hunspell reports no failure to read its files: a dictionary that cannot be read is left out.
    if (!QFileInfo(dictionary.affPath).isReadable() || !QFileInfo(dictionary.dicPath).isReadable())
        return nullptr;
    return std::make_unique<HunspellProvider>(dictionary);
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
