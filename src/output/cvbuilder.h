#pragma once
// Build CV: merges the document into the HTML template and writes the HTML CV beside the current
// directory's other files.
#include "document/cvdocument.h"
#include "desktop/datafiles.h"
#include "desktop/desktop.h"
#include "cvfile/linebuffer.h"

#include <QString>

// The output file's bare name: the CV file's name with its extension changed to ".htm" and its
// folder dropped, or "Untitled.htm" for a CV without a file. A dot inside a folder name is no
// extension.
QString outputNameFor(const QString &currentFileName);

// What the build needs from the main window.
class BuildHost {
public:
    virtual ~BuildHost() = default;
    virtual const CVDocument &document() const = 0;
    // The full path of the CV file the document belongs to; empty for a CV without one.
    virtual QString currentFileName() const = 0;
    // The Save command: may ask for a name and reports its own failures.
    virtual void Item_SaveCVClick() = 0;
};

class CvBuilder {
public:
    // The template is looked for in startDir first, then in the data folders.
    CvBuilder(Desktop &desktop, BuildHost &host, QString startDir, QStringList dataFolders = {});

    QString templatePath() const;

    void BuildCv_buttonClick();
    // Reports every outcome itself, apart from unexpected write failures, which are raised as
    // EResmoraError for the default error handler.
    void BuildCV(const QString &outputName);

    // What the error boxes say when a build passes one of its bounds (bounds.h) or its output is
    // another user's link.
    static QString templateTooLargeText();
    static QString outputTooLargeText(const QString &outputName);
    static QString scanTooLongText();
    static QString outputThroughLinkText(const QString &outputName);

    static constexpr const char *SaveQuestion = "Do you want to save the changes before building the CV?";

    // The working copy of the last build; kept until the next one.
    const LineBuffer &workingCopy() const { return BuildCV_memo; }

private:
    Desktop &m_desktop;
    BuildHost &m_host;
    DataFiles m_files;
    QStringList m_dataFolders;
    LineBuffer BuildCV_memo;
};
