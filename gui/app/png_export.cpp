/*
 * Lets the operator choose a file for a chart picture, adds the PNG extension when it is missing,
 * writes the file and reports the result in an operator message. Without a main window the dialog
 * starts in the process's current directory.
 */
#include "gui/app/png_export.h"

#include <QDir>
#include <QFileDialog>

#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"

namespace kalto {

namespace {
QString askPath(QWidget* parent, const QString& suggested) {
    // A set ModalAnswers::saveFileName answers in place of the dialog, so no window opens.
    if (ModalAnswers::saveFileName) return ModalAnswers::saveFileName(suggested);
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save Picture as PNG"), suggested,
                                        QObject::tr("PNG Image (*.png)"));
}
} // namespace

QString exportPng(QWidget* parent, const QImage& picture, const QString& suggestedName) {
    const TForm1* form = TForm1::instance();
    const QString directory = form ? QString::fromStdString(form->dirs().quicklooks) : QDir::currentPath();
    QString path = askPath(parent, QDir(directory).filePath(suggestedName));
    if (path.isEmpty()) return {};
    // The test ignores case: "scan" becomes "scan.png", while "Scan.PNG" is kept as it is.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) path += QLatin1String(".png");
    const QString shown = QDir::toNativeSeparators(path);
    if (!picture.save(path, "PNG")) {
        TOKMess::PMess(QStringLiteral("The picture could not be saved as|%1|Save Picture").arg(shown), parent);
        return {};
    }
    TOKMess::PMess(QStringLiteral("Picture saved as|%1|Save Picture").arg(shown), parent);
    return path;
}

} // namespace kalto
