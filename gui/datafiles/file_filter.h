#pragma once
// The file type filters of the file dialogs ("description|mask|description|mask...").
#include <QString>
#include <QStringList>
#include <vector>

namespace kalto {

struct FileFilterEntry {
    QString description;
    QString mask; // "*.BRT"
};

std::vector<FileFilterEntry> parseFileFilter(const QString& filter);
// Regular, non-hidden files of `directory` matching `mask`, sorted by name.
QStringList filesMatching(const QString& directory, const QString& mask);

} // namespace kalto
