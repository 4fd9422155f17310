#pragma once
// The temporary files that the safe writer leaves when a run is killed during a write: a hidden
// ".<name>.XXXXXX" beside the file it was to replace. Nothing else removes them.
#include <QString>

namespace LeftTemps {

// How long a temporary file must have lain unchanged before it counts as left: a live copy's write
// changes its file as it goes and renames it within moments.
constexpr int MinAgeSeconds = 60;

// Whether the name is one the writer gives its temporary files for the files this program
// writes (".RSQ", ".TXT", ".htm", ".html", ".json", any case).
bool isTempName(const QString &fileName);

// Removes the left temporary files in the folder: only regular files (a link is never followed,
// nor removed), only the user's own, only names of the writer's pattern, only those unchanged for
// MinAgeSeconds. Returns how many were removed.
int removeIn(const QString &folder);

} // namespace LeftTemps
