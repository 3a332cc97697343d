/*
 * Splits a filter string of alternating descriptions and masks into pairs, and lists the files of
 * a directory that match one mask.
 */
#include "gui/datafiles/file_filter.h"

#include <QDir>

namespace kalto {

std::vector<FileFilterEntry> parseFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    std::vector<FileFilterEntry> entries;
    // i + 1 < size pairs the parts two by two and drops a last unpaired part. For example,
    // "A|*.X|B" gives one entry.
    for (int i = 0; i + 1 < parts.size(); i += 2) entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

QStringList filesMatching(const QString& directory, const QString& mask) {
    QDir dir(directory);
    QStringList names = dir.entryList({mask}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Names starting with a dot are removed explicitly after the listing.
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith('.'); }),
                names.end());
    return names;
}

} // namespace kalto
