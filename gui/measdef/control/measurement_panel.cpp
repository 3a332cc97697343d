/*
 * Builds the "Measurement" group: a form of eight labels on the left and the batch's MDF list on
 * the right, sharing the width 3:2. showTrigger changes only the trigger row, while showInfo
 * rewrites the other seven labels and the whole list from one MeasurementInfoTexts, so each
 * showInfo call shows one complete set of values.
 */
#include "gui/measdef/control/measurement_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

namespace kalto {

MeasurementPanel::MeasurementPanel(QWidget* parent) : QGroupBox(QStringLiteral("Measurement"), parent) {
    setObjectName(QStringLiteral("MeasurementGroup"));
    auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    // Only the trigger row starts with a placeholder; the other rows stay blank until showInfo
    // fills them.
    trigger_ = label("------");
    duration_ = label("");
    start_ = label("");
    stop_ = label("");
    backup_ = label("");
    repetition_ = label("");
    fileName_ = label("");
    currentMdf_ = label("");
    mdfList_ = new QListWidget(this);
    mdfList_->setObjectName(QStringLiteral("MDFList"));
    // The 90-pixel cap keeps a long MDF list from stretching the group's height; longer lists
    // scroll.
    mdfList_->setMaximumHeight(90);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Trigger:"), trigger_);
    form->addRow(QStringLiteral("Duration:"), duration_);
    form->addRow(QStringLiteral("Start:"), start_);
    form->addRow(QStringLiteral("Stop:"), stop_);
    form->addRow(QStringLiteral("File Backup:"), backup_);
    form->addRow(QStringLiteral("Repetition:"), repetition_);
    form->addRow(QStringLiteral("Filename:"), fileName_);
    form->addRow(QStringLiteral("Current MDF:"), currentMdf_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 3);
    layout->addWidget(mdfList_, 2);
}

void MeasurementPanel::showTrigger(const QString& text) { trigger_->setText(text); }

void MeasurementPanel::showInfo(const MeasurementInfoTexts& t) {
    auto qs = [](const std::string& s) { return QString::fromStdString(s); };
    duration_->setText(qs(t.duration));
    start_->setText(qs(t.start));
    stop_->setText(qs(t.stop));
    backup_->setText(qs(t.backup));
    repetition_->setText(qs(t.repetition));
    fileName_->setText(qs(t.fileName));
    currentMdf_->setText(qs(t.currentMdf));
    // Clearing first keeps names of an earlier batch from remaining; an empty mdfList leaves the
    // list empty.
    mdfList_->clear();
    for (const std::string& name : t.mdfList) mdfList_->addItem(qs(name));
}

} // namespace kalto
