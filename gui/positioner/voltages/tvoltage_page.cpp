/*
 * Records, shows, saves and loads detector channel voltages. Start queues START_CHAN_VOLTS, and
 * only its reply starts pollTimer_, which then queues GET_CHAN_VOLTS at the sample-rate interval.
 * Each GET_CHAN_VOLTS reply goes to monitor_, which folds readings into samples; each stored
 * sample is appended to the chart and shown in the value panels. Chart zooms, moves and panel
 * clicks push views onto views_ so Zoom Out can step back. monitor_'s chart state (Empty,
 * Recorded, FromFile) decides whether Start clears the store and how a redraw places the view.
 * storeReceivers_ holds the receiver count of the stored data, which can differ from the connected
 * model's count.
 */
#include "gui/positioner/voltages/tvoltage_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/leading_number.h"
#include "fileio/files.h"
#include "gui/positioner/voltages/voltage_chart.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/sensors/sensor_texts.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/vlt_file.h"

namespace kalto {

namespace {
// The open filter adds calibration files; askFile preselects the second entry of either list.
constexpr const char* kVltFilter = "Sensor Calibration File (*.SCL);;Detector Voltage File (*.VLT)";
constexpr const char* kVltOpenFilter =
    "Sensor Calibration File (*.SCL);;Detector Voltage File (*.VLT);;Receiver Calibration File (*.CAL)";

// Constructor arguments go first and the parent last, as Qt widgets such as QPushButton(text,
// parent) expect.
template <class W, class... Args>
W* named(const char* name, QWidget* parent, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString askFile(QWidget* parent, const QString& title, const QString& filter, bool save) {
    // Position 2 of the filter list: detector voltage files.
    QString selected = filter.section(QStringLiteral(";;"), 1, 1);
    // A cancelled dialog returns an empty string, which every caller treats as "do nothing".
    return save ? QFileDialog::getSaveFileName(parent, title, {}, filter, &selected)
                : QFileDialog::getOpenFileName(parent, title, {}, filter, &selected);
}
} // namespace

TVoltagePage::TVoltagePage(DiagServices& services, QWidget* parent) : DiagPage(parent), services_(services) {
    // Held as a member callback so another chooser can be set in its place; by default it opens
    // the file dialog with this page as parent.
    chooseFile_ = [this](const QString& title, const QString& filter, bool save) {
        return askFile(this, title, filter, save);
    };
    buildControls();
    listenToReplies();
    // Matches the monitor to integration entry 0, the entry windowShown selects. resetDisplay
    // needs spans_ and chart_ from buildControls.
    monitor_.selectReadingsPerSample(readingsPerSampleAt(0));
    resetDisplay();
}

void TVoltagePage::buildControls() {
    chart_ = new VoltageChart(monitor_, this);
    pollTimer_ = new QTimer(this);
    // The interval for rate 1, matching the initial " 1 / sec" text of rate_.
    pollTimer_->setInterval(pollIntervalMs(1));
    // The timer only asks for readings; the GET_CHAN_VOLTS listener processes them. With the link
    // down a tick sends nothing, but the timer keeps running.
    connect(pollTimer_, &QTimer::timeout, this, [this] {
        if (services_.linkUp()) services_.link().Queue_Command(GET_CHAN_VOLTS);
    });

    start_ = named<QPushButton>("ButDiagStartMA", this, QStringLiteral("S&tart"));
    stop_ = named<QPushButton>("ButDiagStopMA", this, QStringLiteral("&Stop"));
    reset_ = named<QPushButton>("ButDiagResWinMA", this, QStringLiteral("&Reset"));
    zoomOut_ = named<QPushButton>("ButDiagZoomMA", this, QStringLiteral("&Zoom Out"));
    vertical_ = named<QPushButton>("ButDiagVertMA", this, QStringLiteral("&Vertical Cursor"));
    save_ = named<QPushButton>("ButDiagVoltSaveMA", this, QStringLiteral("S&ave"));
    load_ = named<QPushButton>("ButDiagVoltLoadMA", this, QStringLiteral("&Load"));
    stop_->setEnabled(false);

    integration_ = named<QComboBox>("MADiagIntTime", this);
    for (const char* entry : kIntegrationTimes) integration_->addItem(QString::fromLatin1(entry));
    spans_ = named<QComboBox>("DiagDetVoltsTimeMA", this);
    for (size_t i = 0; i < kTimeSpans.size(); ++i) spans_->addItem(text(spanEntry(static_cast<int>(i))));
    spans_->setCurrentIndex(kInitialSpanIndex);
    receivers_ = named<QComboBox>("DiagFreqSel", this);
    maxSamples_ = named<QLineEdit>("MADiagMaxSamp", this, QStringLiteral("100000"));
    rate_ = named<QLineEdit>("SRate", this, QStringLiteral(" 1 / sec"));
    centreSpan_ = named<QLineEdit>("DiagSpan", this, QStringLiteral(" 0.1 V"));

    horLabel_ = named<QLabel>("HorPolLb", this, QStringLiteral("Hor. Polar.:"));
    vertLabel_ = named<QLabel>("VertPolLb", this, QStringLiteral("Vert. Polar.:"));
    horPol_ = named<QLabel>("HorPol", this);
    vertPol_ = named<QLabel>("VertPol", this);
    recTemp_ = named<QLabel>("DiagRecTemp", this);
    envTemp_ = named<QLabel>("DiagEnvTemp", this);
    pressure_ = named<QLabel>("DiagPress", this);
    samples_ = named<QLabel>("MADiagSamp", this);
    measTime_ = named<QLabel>("MADiagMeasTime", this);
    cursorValue_ = named<QLabel>("MADiagVertInd", this);
    savedFile_ = named<QLabel>("DiagVoltSaveFileMA", this);
    loadedFile_ = named<QLabel>("DiagVoltLoadFileMA", this);
    // Only these five labels are watched; a press on one centres the chart on its value through
    // centreOnPanel.
    for (QLabel* panel : {horPol_, vertPol_, recTemp_, envTemp_, pressure_}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setCursor(Qt::PointingHandCursor);
        panel->installEventFilter(this);
    }

    auto* values = new QGroupBox(QStringLiteral("Values"), this);
    auto* grid = new QGridLayout(values);
    const std::pair<QWidget*, QWidget*> rows[] = {
        {horLabel_, horPol_},
        {vertLabel_, vertPol_},
        {new QLabel(QStringLiteral("Rec. Temp.:"), values), recTemp_},
        {new QLabel(QStringLiteral("Env. Temp.:"), values), envTemp_},
        {new QLabel(QStringLiteral("Pressure:"), values), pressure_},
        {new QLabel(QStringLiteral("Samples:"), values), samples_},
        {new QLabel(QStringLiteral("Measurement time:"), values), measTime_},
        {new QLabel(QStringLiteral("Cursor:"), values), cursorValue_},
    };
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    }
    auto* settings = new QGroupBox(QStringLiteral("Acquisition"), this);
    auto* form = new QGridLayout(settings);
    const std::pair<const char*, QWidget*> fields[] = {
        {"Integration time:", integration_}, {"Max. samples:", maxSamples_}, {"Sample rate:", rate_},
        {"Time span:", spans_},              {"Receiver:", receivers_},      {"Span:", centreSpan_},
    };
    row = 0;
    for (const auto& [caption, field] : fields) {
        form->addWidget(new QLabel(QString::fromLatin1(caption), settings), row, 0);
        form->addWidget(field, row++, 1);
    }
    // The dialog's shared check boxes move into this page's grid, last row, side by side.
    form->addWidget(services_.noiseDiodeBox(), row, 0);
    form->addWidget(services_.dickeSwitchBox(), row, 1);

    auto* buttons = new QGridLayout;
    QPushButton* order[] = {start_, stop_, reset_, zoomOut_, vertical_, save_, load_};
    // Seven buttons in rows of four: indices 0 to 3 fill row 0, and 4 to 6 fill row 1. For
    // example, save_ at index 5 lands at row 1, column 1.
    for (int i = 0; i < 7; ++i) buttons->addWidget(order[i], i / 4, i % 4);
    auto* side = new QVBoxLayout;
    side->addWidget(values);
    side->addWidget(settings);
    side->addWidget(savedFile_);
    side->addWidget(loadedFile_);
    side->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(chart_, 0, 0);
    layout->addLayout(side, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    connect(start_, &QPushButton::clicked, this, &TVoltagePage::ButDiagStartMAClick);
    connect(stop_, &QPushButton::clicked, this, &TVoltagePage::ButDiagStopMAClick);
    connect(reset_, &QPushButton::clicked, this, &TVoltagePage::ButDiagResWinMAClick);
    connect(zoomOut_, &QPushButton::clicked, this, &TVoltagePage::ButDiagZoomMAClick);
    connect(vertical_, &QPushButton::clicked, this, &TVoltagePage::ButDiagVertMAClick);
    connect(save_, &QPushButton::clicked, this, &TVoltagePage::ButDiagVoltSaveMAClick);
    connect(load_, &QPushButton::clicked, this, &TVoltagePage::ButDiagVoltLoadMAClick);
    connect(integration_, &QComboBox::currentIndexChanged, this,
            [this](int i) { monitor_.selectReadingsPerSample(readingsPerSampleAt(i)); });
    // The parsed limit goes to the monitor first, then the field is rewritten from that value, so
    // the text always shows the limit in use.
    connect(maxSamples_, &QLineEdit::editingFinished, this, [this] {
        const int max = maxSamplesOf(maxSamples_->text().toStdString());
        monitor_.setMaxSamples(max);
        maxSamples_->setText(text(maxSamplesText(max)));
    });
    // The typed rate is normalised and the polling interval follows it; the rate itself is not
    // kept anywhere else.
    connect(rate_, &QLineEdit::editingFinished, this, [this] {
        const int rate = sampleRateOf(rate_->text().toStdString());
        rate_->setText(text(sampleRateText(rate)));
        pollTimer_->setInterval(pollIntervalMs(rate));
    });
    // Only normalises the text; centreOnPanel parses the field again each time it is used.
    connect(centreSpan_, &QLineEdit::editingFinished, this,
            [this] { centreSpan_->setText(text(centreSpanText(centreSpanOf(centreSpan_->text().toStdString())))); });
    connect(spans_, &QComboBox::currentIndexChanged, this, [this] { redrawFromStore(); });
    connect(receivers_, &QComboBox::currentIndexChanged, this, [this] { redrawFromStore(); });
    // The blocker keeps the span change from calling redrawFromStore, which would replace the
    // zoomed view with one built from the span list.
    connect(chart_, &VoltageChart::zoomed, this, [this](const MonitorView& view) {
        const QSignalBlocker quiet(spans_);
        spans_->setCurrentIndex(spanIndexCovering(view.span));
        chart_->showView(view);
        pushView(view);
    });
    connect(chart_, &VoltageChart::moved, this, [this](const MonitorView& view) {
        chart_->showView(view);
        pushView(view);
    });
    connect(chart_, &VoltageChart::cursorValue, this,
            [this](double scaled) { cursorValue_->setText(text(cursorText(scaled))); });
}

// Listeners stay registered with the link, so each one holds a QPointer: once the page is deleted,
// the pointer is null and replies are ignored. Polling starts only after the START_CHAN_VOLTS
// reply arrives.
void TVoltagePage::listenToReplies() {
    EthernetCom& com = services_.link();
    const QPointer<TVoltagePage> page(this);
    com.addReplyListener(START_CHAN_VOLTS, [page](uint8_t, const Reply&) {
        if (page) page->pollTimer_->start();
    });
    com.addReplyListener(GET_CHAN_VOLTS, [page](uint8_t, const Reply& reply) {
        // A reply of another type gives a null pointer and is ignored rather than throwing.
        const auto* volts = std::get_if<ChannelVoltagesReply>(&reply);
        if (page && volts) page->processReading(volts->values);
    });
}

// frequencies must hold at least `receivers` entries. The blocker stops clear() and addItem() from
// triggering redrawFromStore; the axis labels depend on `circular`.
void TVoltagePage::fillReceivers(int receivers, const float* frequencies, bool circular) {
    const QSignalBlocker quiet(receivers_);
    receivers_->clear();
    for (int r = 0; r < receivers; ++r) receivers_->addItem(text(receiverEntry(frequencies[r])));
    if (receivers > 0) receivers_->setCurrentIndex(0);
    horLabel_->setText(QString::fromLatin1(horizontalLabel(circular)));
    vertLabel_->setText(QString::fromLatin1(verticalLabel(circular)));
}

// An empty combo reports -1, which becomes receiver 0.
int TVoltagePage::selectedReceiver() const { return std::max(0, receivers_->currentIndex()); }

void TVoltagePage::windowShown(bool connected) {
    integration_->setCurrentIndex(0);
    const LinkState state = services_.link().snapshot();
    fillReceivers(state.model.receivers, state.model.frequencies.data(), state.model.circular);
    // Only an empty chart takes the connected model's receiver count (at least 1); recorded or
    // loaded data keeps the layout it came with.
    if (monitor_.chartState() == ChartState::Empty) storeReceivers_ = std::max(1, state.model.receivers);
}

void TVoltagePage::pageActivated() { redrawFromStore(); }

// TDiag::ButDiagLeaveClick asks this and keeps the window open while the chart is in cursor or
// move mode.
bool TVoltagePage::allowsLeave() const { return !chart_->cursorMode() && !chart_->moveMode(); }

// Polling stops even with the link down; STOP_CHAN_VOLTS is queued only when the link is up.
void TVoltagePage::closeStep(DiagCloseStep step) {
    if (step != DiagCloseStep::StopChannelVoltages) return;
    pollTimer_->stop();
    if (services_.linkUp()) services_.link().Queue_Command(STOP_CHAN_VOLTS);
    stop_->setEnabled(false);
    start_->setEnabled(true);
}

void TVoltagePage::resetDisplay() {
    samples_->setText(QStringLiteral("0"));
    measTime_->setText(QStringLiteral("--|--|--"));
    horPol_->setText(QStringLiteral("0.000 V"));
    vertPol_->setText(QStringLiteral("0.000 V"));
    recTemp_->setText(QStringLiteral("0.00 °C"));
    envTemp_->setText(QStringLiteral("0.00 °C"));
    pressure_->setText(QStringLiteral("0.0 hPa"));
    MonitorView view;
    // max(0, …) turns the -1 of an empty combo into the first span.
    view.span = kTimeSpans[static_cast<size_t>(std::max(0, spans_->currentIndex()))];
    views_.reset(view);
    zoomOut_->setEnabled(false);
    chart_->setReceiver(selectedReceiver(), storeReceivers_);
    chart_->showView(view);
}

// Keeps the chart's current view but takes the span from the combo. For recorded data,
// recordingStart recomputes the start from the elapsed time and span. Only views of file data are
// pushed for Zoom Out.
void TVoltagePage::redrawFromStore() {
    MonitorView view = chart_->view();
    view.span = kTimeSpans[static_cast<size_t>(std::max(0, spans_->currentIndex()))];
    chart_->setReceiver(selectedReceiver(), storeReceivers_);
    if (monitor_.chartState() == ChartState::Recorded) view.start = recordingStart(monitor_.elapsedSeconds(), view.span);
    chart_->showView(view);
    if (monitor_.chartState() == ChartState::FromFile) pushView(view);
}

void TVoltagePage::pushView(const MonitorView& view) {
    views_.push(view);
    zoomOut_->setEnabled(views_.canZoomOut());
}

// Later samples are appended to stored ones unless the chart shows file data or holds nothing; in
// those cases the store is cleared and takes the connected receiver count. The vertical cursor
// stays disabled while recording.
void TVoltagePage::ButDiagStartMAClick() {
    if (!services_.requireLink()) return;
    if (monitor_.chartState() == ChartState::FromFile || monitor_.samples() == 0) {
        storeReceivers_ = std::max(1, services_.link().snapshot().model.receivers);
        monitor_.reset();
        resetDisplay();
    }
    monitor_.setChartState(ChartState::Recorded);
    services_.link().Queue_Command(START_CHAN_VOLTS);
    stop_->setEnabled(true);
    start_->setEnabled(false);
    vertical_->setEnabled(false);
}

// When the link guard fails, this returns before touching the buttons or the timer.
void TVoltagePage::ButDiagStopMAClick() {
    if (!services_.requireLink()) return;
    services_.link().Queue_Command(STOP_CHAN_VOLTS);
    stop_->setEnabled(false);
    start_->setEnabled(true);
    pollTimer_->stop();
    vertical_->setEnabled(true);
}

void TVoltagePage::ButDiagResWinMAClick() {
    monitor_.reset();
    resetDisplay();
}

// pop fails when no earlier view is left; the button state is refreshed either way.
void TVoltagePage::ButDiagZoomMAClick() {
    if (views_.pop()) chart_->showView(views_.current());
    zoomOut_->setEnabled(views_.canZoomOut());
}

void TVoltagePage::ButDiagVertMAClick() {
    if (!chart_->cursorMode()) chart_->setCursorMode(true);
}

// Accumulated means the reading was folded into a sample still in progress, so nothing is shown
// yet. StoreFull only stops polling; the Start and Stop buttons keep their state.
void TVoltagePage::processReading(const std::vector<float>& reading) {
    switch (monitor_.addReading(reading)) {
    case ReadingOutcome::StoreFull: pollTimer_->stop(); return;
    case ReadingOutcome::Accumulated: return;
    case ReadingOutcome::Stored: break;
    }
    chart_->appendNewest();
    showPanels();
    samples_->setText(QString::number(monitor_.samples()));
    measTime_->setText(text(elapsedText(monitor_.elapsedSeconds())));
}

// The min keeps the index inside the stored data when the combo lists more receivers: combo index
// 3 with 2 stored receivers reads receiver 1. traces holds horizontal, vertical, receiver
// temperature, environment temperature and pressure, in that order.
void TVoltagePage::showPanels() {
    const auto traces = tracesOf(std::min(selectedReceiver(), storeReceivers_ - 1), storeReceivers_);
    const auto& v = monitor_.current();
    horPol_->setText(text(polarisationText(v[static_cast<size_t>(traces[0].channel)])));
    vertPol_->setText(text(polarisationText(v[static_cast<size_t>(traces[1].channel)])));
    recTemp_->setText(text(temperatureText(v[static_cast<size_t>(traces[2].channel)])));
    envTemp_->setText(text(temperatureText(v[static_cast<size_t>(traces[3].channel)])));
    pressure_->setText(text(pressureText(v[static_cast<size_t>(traces[4].channel)])));
}

// Only the five panels have this filter installed; the event is always passed on.
bool TVoltagePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* panel = qobject_cast<QLabel*>(watched)) centreOnPanel(panel);
    return DiagPage::eventFilter(watched, event);
}

// leadingFloat takes the number at the start of the text, for example 0.123 from "0.123 V".
// Pressure and temperature values are converted by their equivalents before centring, and the
// centre span is read from its field.
void TVoltagePage::centreOnPanel(QLabel* panel) {
    const double shown = leadingFloat(panel->text().toStdString());
    const double x = panel == pressure_                          ? pressureEquivalent(shown)
                     : (panel == recTemp_ || panel == envTemp_) ? temperatureEquivalent(shown)
                                                                : shown;
    MonitorView view = chart_->view();
    centreOn(view, x, centreSpanOf(centreSpan_->text().toStdString()));
    chart_->showView(view);
    pushView(view);
}

// Refuses when nothing is stored. The frequency list is cut to storeReceivers_ entries, so the
// file describes the stored data rather than the connected model.
void TVoltagePage::ButDiagVoltSaveMAClick() {
    if (monitor_.samples() == 0) {
        services_.message(QString::fromLatin1(kNoSamplesMessage));
        return;
    }
    const QString chosen = chooseFile_(QStringLiteral("Save Detector Voltage File"), QString::fromLatin1(kVltFilter), true);
    if (chosen.isEmpty()) return;
    const std::string name = vltFileName(chosen.toStdString());
    savedFile_->setText(text(name));
    const LinkState state = services_.link().snapshot();
    std::vector<float> frequencies(state.model.frequencies.begin(), state.model.frequencies.begin() + storeReceivers_);
    storeVlt(files(), name, monitor_, integration_->currentIndex(), frequencies);
}

// Loading replaces the store. Only a header marked current overwrites the link's model receivers
// and frequencies and refills the receiver combo; otherwise the combo keeps the connected model's
// receivers.
void TVoltagePage::ButDiagVoltLoadMAClick() {
    const QString chosen =
        chooseFile_(QStringLiteral("Open Detector Voltage File"), QString::fromLatin1(kVltOpenFilter), false);
    if (chosen.isEmpty()) return;
    const std::string name = chosen.toStdString();
    VltHeader header;
    if (!loadVlt(files(), name, monitor_, header)) {
        services_.message(QString::fromLatin1(kVltReadMessage));
        return;
    }
    storeReceivers_ = header.receivers;
    if (header.current) {
        services_.link().updateState([&](LinkState& s) {
            s.model.receivers = header.receivers;
            std::copy(header.frequencies.begin(), header.frequencies.end(), s.model.frequencies.begin());
        });
        fillReceivers(header.receivers, header.frequencies.data(), services_.link().snapshot().model.circular);
    }
    loadedFile_->setText(text(shownFileName(name)));
    {
        // The blocker keeps the combo handler from running; the readings per sample are set right
        // after from the header.
        const QSignalBlocker quiet(integration_);
        integration_->setCurrentIndex(header.integrationPosition);
    }
    monitor_.selectReadingsPerSample(readingsPerSampleAt(header.integrationPosition));
    // resetDisplay sets the sample count to "0", so the loaded count is written again after it.
    resetDisplay();
    samples_->setText(QString::number(monitor_.samples()));
}

} // namespace kalto
