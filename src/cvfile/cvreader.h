#pragma once
// The one way a CV file is read: File > Open, the file given at start, the recovery of a backup,
// and the commands without a window (JSON Resume, PDF). Each refuses what Open refuses, with
// Open's words, having read no more than Open's bound and in time that grows with the file, so
// that no door lets in a file that another turns away.
#include "cvfile/linebuffer.h"
#include "document/cvdocument.h"
#include "kinds/cv/cvkind.h"

#include <optional>

namespace CVReader {

inline constexpr const char *FailedText = "The Filename Does Not Exist Or Is In Use. Please Try Again.";
inline constexpr const char *OutOfMemoryText = "There Is Not Enough Memory To Open The File. Please Try Again.";

struct Result {
    enum class Outcome {
        Read,        // lines holds the file, within the bounds and with at least one tag
        Refused,     // message holds Open's words: too large, would grow too large, not a CV
        Failed,      // the file could not be read; message holds the system's reason
        OutOfMemory, // message holds Open's words
    };
    Outcome outcome = Outcome::Failed;
    LineBuffer lines;
    QString message;
    // Failed: why, in the system's words ("Permission denied", "It is a folder"), when it said.
    QString reason;
    bool ok() const { return outcome == Outcome::Read; }
};

// Where the file comes from: a CV file the user names, or a backup the program wrote. A backup is
// read within a larger byte bound, since the wrapped lines of a CV that Open read take line breaks
// of their own; every other bound is Open's.
enum class Source { File, Backup };

// Reads the file and checks it before anything else sees it. Throws nothing.
// The tags are the kind's.
Result readCVFile(const QString &path, Source source = Source::File, const DocumentKind &kind = cvKind());

// Open's words for lines that Open would refuse once they are read (past the bounds of bounds.h, or
// without one tag; path names the file in the words), or an empty text. What the JSON Resume import
// would make is asked the same question.
QString refusalOf(const LineBuffer &lines, const QString &path, Source source = Source::File,
                  const DocumentKind &kind = cvKind());

// The document of a CV file for a command without a window, or nothing with *message set to what
// the user is told (a failed read tells the system's reason).
std::optional<MemoryDocument> readCVDocument(const QString &path, QString *message,
                                             const DocumentKind &kind = cvKind());

} // namespace CVReader
