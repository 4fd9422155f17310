#pragma once
// What the file routines throw, and what a write does with a symbolic link in the file's place.
#include <QString>

// A file that cannot be opened or read (EFOpenError) or created or replaced (EFCreateError),
// and any other failure while writing (EWriteError).
struct EFileError {
    QString Message;
    // Why, in the system's words ("No space left on device"), when the system gave a reason.
    QString Reason;
};
struct EFOpenError : EFileError {};
struct EFCreateError : EFileError {};
struct EWriteError : EFileError {};
// A file larger than the reader was allowed to take.
struct EFileTooLarge : EFOpenError {};
// A symbolic link in the place of the file that is not followed: another user's link, or any
// link where the file must be the program's own.
struct EFLinkError : EFCreateError {};

// What writing does with a symbolic link in the file's place: follow it only when the process's
// user owns it, as the kernel's protected_symlinks asks in shared folders, or refuse any link.
enum class WriteLinks { FollowOwn, Refuse };
