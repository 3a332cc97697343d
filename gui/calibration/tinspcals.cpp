/*
 * Shows the calibration history of one channel. Each time the window is shown, the log is read
 * again into inspection_, which the plot and the status strip hold by reference. The channel
 * combo, quantity buttons and zoom-out button each change inspection_ and then call redraw. redraw
 * refreshes the zoom-out state, the plot and the strip together. Cursor moves over the plot become
 * value and time readouts. A click on a strip mark opens the fit window for that record and the
 * current channel.
 */
#include "gui/calibration/tinspcals.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calibration/skydip_fit.h"
#include "gui/app/tokmess.h"
#include "gui/calibration/tcalplot.h"
#include "gui/calibration/tskydipfit.h"
#include "gui/link/window_room.h"

namespace kalto {

namespace {
// A sunken label whose minimum width is the width of its sample text plus 8 pixels, so its
// contents fit without the layout growing.
QLabel* panel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00|00|0000 || 00:00:00")) + 8);
    return label;
}

// A bold legend label whose text colour is set through a style sheet from the colour's name.
QLabel* legend(QWidget* parent, const char* text, const QColor& colour) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    return label;
}
} // namespace

// plot_ and strip_ receive inspection_ by reference, and strip_ also receives *plot_. This only
// works because inspection_ and plot_ are declared before the members that use them, so they are
// constructed first.
TInspCals::TInspCals(Files& files, std::string logDirectory, QWidget* parent)
    : QDialog(parent), files_(files), logDirectory_(std::move(logDirectory)), channels_(new QComboBox(this)),
      zoomOut_(new QPushButton(QStringLiteral("&Zoom Out"), this)), plot_(new TCalPlot(inspection_, this)),
      strip_(new TCalStatusStrip(inspection_, *plot_, this)), fit_(new TSkyDipFit(this)),
      active_(panel(this, "TipActChan")), count_(panel(this, "TipSamp")), first_(panel(this, "TipFirstCal")),
      last_(panel(this, "TipLastCal")), cursor_(panel(this, "TipCurs")), cursorTime_(panel(this, "TipCursTime")) {
    keepInsideScreen(this);
    setWindowTitle(QStringLiteral("Inspect Calibration History"));
    setObjectName(QStringLiteral("InspCals"));
    channels_->setObjectName(QStringLiteral("Rec1TipCB"));
    zoomOut_->setObjectName(QStringLiteral("TipZoomOut"));
    // Zoom-out stays disabled until inspection_ reports that it can zoom out. Each redraw and each
    // zoom recomputes this.
    zoomOut_->setEnabled(false);

    // A QButtonGroup is exclusive by default, so the checkable buttons behave as radio buttons.
    // Each button's id equals its CalQuantity value.
    auto* group = new QButtonGroup(this);
    const char* texts[kCalQuantityCount] = {"&Gain", "&Tsys", "T&noise"};
    auto* quantities = new QHBoxLayout;
    for (int q = 0; q < kCalQuantityCount; ++q) {
        quantity_[q] = new QPushButton(QString::fromLatin1(texts[q]), this);
        quantity_[q]->setCheckable(true);
        group->addButton(quantity_[q], q);
        quantities->addWidget(quantity_[q]);
        // q is captured by value, so each button reports its own quantity.
        connect(quantity_[q], &QPushButton::clicked, this, [this, q] { QuantityClick(static_cast<CalQuantity>(q)); });
    }
    // This only sets the check state; setChecked does not emit clicked.
    quantity_[0]->setChecked(true);
    quantities->addStretch(1);
    quantities->addWidget(zoomOut_);

    auto* facts = new QFormLayout;
    facts->addRow(tr("Channel:"), channels_);
    facts->addRow(tr("Shown:"), active_);
    facts->addRow(tr("Calibrations:"), count_);
    facts->addRow(tr("First:"), first_);
    facts->addRow(tr("Last:"), last_);
    facts->addRow(tr("Cursor:"), cursor_);
    facts->addRow(tr("Cursor Time:"), cursorTime_);
    auto* legends = new QHBoxLayout;
    legends->addWidget(legend(this, kCalSuccessLegend, QColor(0, 170, 0)));
    legends->addWidget(legend(this, kCalFailedLegend, QColor(220, 0, 0)));
    legends->addStretch(1);
    facts->addRow(legends);
    auto* close = new QPushButton(tr("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* side = new QVBoxLayout;
    side->addLayout(facts);
    side->addStretch(1);
    side->addWidget(close, 0, Qt::AlignRight);
    auto* plots = new QVBoxLayout;
    plots->setSpacing(1);
    plots->addLayout(quantities);
    plots->addWidget(plot_, 1);
    plots->addWidget(strip_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(plots, 1);
    layout->addLayout(side);
    resize(1000, 520);

    // Choosing a channel by hand reaches Rec1TipCBChange. Changes made during a load are blocked
    // further down.
    connect(channels_, &QComboBox::currentIndexChanged, this, &TInspCals::Rec1TipCBChange);
    connect(zoomOut_, &QPushButton::clicked, this, &TInspCals::ZoomOutClick);
    connect(plot_, &TCalPlot::cursorMoved, this, &TInspCals::showCursor);
    connect(plot_, &TCalPlot::cursorLeft, this, [this] {
        cursor_->clear();
        cursorTime_->clear();
    });
    // After the plot zooms, the zoom-out button follows inspection_, and the strip is repainted
    // because it draws from the same inspection_.
    connect(plot_, &TCalPlot::zoomed, this, [this] {
        zoomOut_->setEnabled(inspection_.zoomOutEnabled());
        strip_->update();
    });
    connect(strip_, &TCalStatusStrip::markClicked, this, &TInspCals::showDetails);
}

// The base handler runs first; the log is then reloaded on every show, including each reopening
// after Close.
void TInspCals::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Load_Calibration_File();
}

void TInspCals::Load_Calibration_File() {
    // The message is copied before the log is moved into inspection_, after which log must not be
    // read.
    CalLog log = loadCalLog(files_, logDirectory_);
    const std::string message = log.message;
    // The polarisation is asked for anew at each load and is set before the log is handed over.
    inspection_.setCircular(circular_());
    inspection_.load(std::move(log));
    {
        // While the blocker lives, clearing and refilling the combo do not call Rec1TipCBChange.
        // Index 0 is selected when there are channels, otherwise -1. A single redraw follows
        // below.
        const QSignalBlocker block(channels_);
        channels_->clear();
        for (const std::string& text : inspection_.channelTexts()) channels_->addItem(QString::fromStdString(text));
        channels_->setCurrentIndex(inspection_.channelCount() > 0 ? 0 : -1);
    }
    quantity_[0]->setChecked(true);
    // The record count is shown only for a log in the Loaded state. The first and last texts are
    // shown whatever the state.
    const bool loaded = inspection_.log().state == CalLog::State::Loaded;
    count_->setText(loaded ? QString::fromStdString(inspection_.recordCountText()) : QString());
    first_->setText(QString::fromStdString(inspection_.firstCalibrationText()));
    last_->setText(QString::fromStdString(inspection_.lastCalibrationText()));
    active_->setText(inspection_.channelCount() > 0 ? channels_->currentText() : QString());
    cursor_->clear();
    cursorTime_->clear();
    redraw();
    // The message comes last, after labels and plot already show the new state.
    if (!message.empty()) TOKMess::PMess(QString::fromStdString(message), this);
}

void TInspCals::redraw() {
    zoomOut_->setEnabled(inspection_.zoomOutEnabled());
    plot_->redrawWhole();
    strip_->update();
}

void TInspCals::Rec1TipCBChange(int index) {
    // -1 arrives when the combo has no current item; it is ignored.
    if (index < 0) return;
    inspection_.setChannel(index);
    active_->setText(channels_->itemText(index));
    redraw();
}

void TInspCals::QuantityClick(CalQuantity q) {
    inspection_.setQuantity(q);
    redraw();
}

void TInspCals::ZoomOutClick() {
    inspection_.zoomOut();
    redraw();
}

void TInspCals::showCursor(QPointF position) {
    // readoutAt maps the pointer position through the plot area to a value and a time. An empty
    // result clears both labels.
    const auto readout = inspection_.readoutAt(position.x(), position.y(), plot_->area());
    cursor_->setText(readout ? QString::fromStdString(readout->value) : QString());
    cursorTime_->setText(readout ? QString::fromStdString(readout->time) : QString());
}

void TInspCals::showDetails(int record) {
    // A mark index outside the loaded records is ignored, so the records vector is never indexed
    // out of range.
    if (record < 0 || record >= inspection_.recordCount()) return;
    // The view is built from the clicked record, the current channel, the log header and a fresh
    // polarisation answer.
    const SkyDipFitView view = skyDipFitView(inspection_.log().records[static_cast<size_t>(record)],
                                             inspection_.channel(), inspection_.log().header, circular_());
    fit_->showCalibration(inspection_.detailsLines(record), view);
    fit_->show();
    fit_->raise();
}

} // namespace kalto
