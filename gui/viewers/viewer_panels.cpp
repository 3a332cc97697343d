/*
 * Holds the pieces both viewers share. The file panels are a grid of caption and value labels that
 * show and text find again by the object names the constructor gives them, so those names must
 * match in all three places. Also here are rich-text colour legends, the conversion of
 * pipe-separated filters to Qt dialog filters, operator messages, and time and date readouts
 * formatted from timestamps.
 */
#include "gui/viewers/viewer_panels.h"

#include <QStringList>
#include <cmath>
#include <climits>

#include "common/cformat.h"
#include "common/timestamp.h"
#include "gui/app/tokmess.h"

namespace kalto {

FilePanelsBox::FilePanelsBox(QWidget* parent) : QWidget(parent) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    // Each value label sits in the column to the right of its caption. FileName is then added
    // again at row 0, column 1 with a span of 5 columns, so a long file name can use the whole
    // row.
    value("FileName", 0, 0, "File:");
    grid_->addWidget(findChild<QLabel*>("FileName"), 0, 1, 1, 5);
    value("Samples", 1, 0, "Samples:");
    value("Duration", 1, 2, "Duration:");
    value("StartDate", 2, 0, "Start Date:");
    value("StartTime", 2, 2, "Start Time:");
    value("EndDate", 3, 0, "End Date:");
    value("EndTime", 3, 2, "End Time:");
    // Only column 5 stretches, so extra width goes to the right of the value columns.
    grid_->setColumnStretch(5, 1);
}

QLabel* FilePanelsBox::value(const char* objectName, int row, int column, const char* caption) {
    grid_->addWidget(new QLabel(QString::fromLatin1(caption), this), row, column);
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(objectName));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    grid_->addWidget(l, row, column + 1);
    return l;
}

void FilePanelsBox::show(const FilePanels& p) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"FileName", &p.fileName},   {"Samples", &p.samples},     {"Duration", &p.duration}, {"StartDate", &p.startDate},
        {"StartTime", &p.startTime}, {"EndDate", &p.endDate},     {"EndTime", &p.endTime}};
    // Every name here was created by the constructor, so findChild finds each one. The texts are
    // converted from the local 8-bit encoding.
    for (const auto& [name, text] : fields)
        findChild<QLabel*>(QString::fromLatin1(name))->setText(QString::fromLocal8Bit(text->c_str()));
}

QString FilePanelsBox::text(const char* objectName) const {
    const QLabel* l = findChild<QLabel*>(QString::fromLatin1(objectName));
    // An unknown object name gives an empty string rather than failing.
    return l ? l->text() : QString();
}

void setLegend(QLabel* label, const QColor& colour, const QString& text) {
    label->setTextFormat(Qt::RichText);
    // The name is HTML-escaped because the label shows rich text. The swatch is two filled squares
    // in the curve's colour.
    label->setText(QStringLiteral("<span style=\"color:%1\">&#9632;&#9632;</span> %2")
                       .arg(colour.name(), text.toHtmlEscaped()));
}

QString qtFileFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in pairs, and a trailing description without a pattern is dropped. A
    // description that already contains "(" is kept as it is. For example, "Data
    // (*.HKD)|*.HKD|All|*.*" becomes "Data (*.HKD);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].simplified();
        out << (description.contains(QLatin1Char('(')) ? description
                                                         : description + QStringLiteral(" (") + parts[i + 1] + ")");
    }
    return out.join(QStringLiteral(";;"));
}

void showViewerMessage(const char* text, QWidget* parent) { TOKMess::PMess(QString::fromLatin1(text), parent); }

namespace {
CalendarTime calendarAt(double stamp) {
    const double t = std::floor(stamp);
    // The stamp is floored and clamped to the int32 range before the cast, so 12.7 decodes as 12,
    // -0.5 as -1, and a huge value as INT32_MAX.
    return decodeTimestamp(t < INT32_MIN ? INT32_MIN : t > INT32_MAX ? INT32_MAX : int32_t(t));
}
} // namespace

QString readoutTime(double stamp) {
    const CalendarTime c = calendarAt(stamp);
    return QString::fromStdString(cformat(kHkTimeReadout, c.hour, c.minute, c.second));
}

QString readoutDate(double stamp) {
    const CalendarTime c = calendarAt(stamp);
    // This uses the same kHkTimeReadout format as the time readout, filled with day, month and a
    // two-digit year; 2023 gives 23.
    return QString::fromStdString(cformat(kHkTimeReadout, c.day, c.month, c.year % 100));
}

} // namespace kalto
