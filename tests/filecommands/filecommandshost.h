#pragma once
// The main window as the file commands see it, for tests and for the test copy that runs in a
// process of its own: a document that behaves as the pages do and a host that writes into a log.
#include "cvfile/cvformat.h"
#include "commands/filecommands.h"

#include <QFile>

#include <new>

// Behaves as the section pages do: every change of a field marks the document modified.
class PagesLikeDocument : public MemoryDocument {
public:
    PagesLikeDocument() : MemoryDocument(cvKind()) {}
    QList<FieldId> cleared;
    // Taking lines into a memo, or handing a memo's lines out, runs out of memory.
    bool outOfMemory = false;
    LineList lineList(FieldId id) const override
    {
        if (outOfMemory)
            throw std::bad_alloc();
        return MemoryDocument::lineList(id);
    }
    void setText(FieldId id, const QString &text) override
    {
        MemoryDocument::setText(id, text);
        CVState = csModified;
    }
    void appendLine(FieldId id, const QString &line) override
    {
        MemoryDocument::appendLine(id, line);
        CVState = csModified;
    }
    void appendLines(FieldId id, const LineList &lines) override
    {
        if (outOfMemory)
            throw std::bad_alloc();
        MemoryDocument::appendLines(id, lines);
        if (!lines.isEmpty())
            CVState = csModified;
    }
    void clear(FieldId id) override
    {
        cleared << id;
        MemoryDocument::clear(id);
        CVState = csModified;
    }
};

class FakeHost : public FileCommandsHost {
public:
    explicit FakeHost(QStringList &log) : m_log(log) {}
    PagesLikeDocument doc;
    QString caption = QStringLiteral("Resmora v1.0");
    QString buttonCaption = QStringLiteral("Start Writing CV");

    CVDocument &document() override { return doc; }
    void runCompleteMonitors() override { m_log << "host monitors"; }
    void setCaption(const QString &c) override
    {
        m_log << "host caption " + c;
        caption = c;
    }
    void showStartScreen() override { m_log << "host start screen"; }
    void setStartButtonCaption(const QString &c) override
    {
        m_log << "host button " + c;
        buttonCaption = c;
    }

private:
    QStringList &m_log;
};

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

#ifdef FIXTURES_DIR
inline QString fixture(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/") + name;
}
#endif

inline QByteArray fileImage(const CVDocument &doc)
{
    LineBuffer buffer;
    StoreCV(doc, buffer);
    return buffer.toBytes();
}
