// The editor's first four pages: every control made by name, laid out in groups.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/measdef/tmeasdef.h"
#include "measdef/editor_fields.h"

namespace kalto {

namespace {

// Lays the widgets out left to right with no margins. The trailing stretch keeps them at their
// natural width, at the left.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch();
    return box;
}

} // namespace

QWidget* TMeasDef::buildSkyTippingPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* angles = new QGroupBox("Elevation Angles", page);
    auto* anglesLayout = new QVBoxLayout(angles);
    // The angle list is only shown here; collect reads its rows back as the sky tip angles.
    angleList_ = list("MASktLB");
    anglesLayout->addWidget(angleList_);
    // The entry holds the new angle that Add puts into the list.
    anglesLayout->addWidget(entry("MASktAng"));
    anglesLayout->addWidget(row(angles, {button("MASktAddBut", "Add", &TMeasDef::MASktAddButClick),
                                         button("MASktDelBut", "Delete", &TMeasDef::MASktDelButClick)}));
    // The enabling check box sits above the angle group, which spans rows 1 to 4 of column 0.
    grid->addWidget(check("SkyDipEnaMA"), 0, 0);
    grid->addWidget(angles, 1, 0, 4, 1);

    auto* where = new QFormLayout;
    addRow(where, entry("SKDAzimuth"));
    addRow(where, entry("edNorthAzi"));
    where->addRow("", label("(needed for L-Band Cal.)"));
    addRow(where, choice("SkyDipPeriodMA"));
    addRow(where, radio("PeriodAbsRB"));
    addRow(where, radio("PeriodRelRB"));
    addRow(where, check("FirstCalCB"));
    grid->addLayout(where, 1, 1);

    auto* frequencies = new QGroupBox("Calib. Frequencies", page);
    auto* frequencyLayout = new QGridLayout(frequencies);
    // Places the boxes down columns of three: k = 4 lands in row 1 and column 1, and k = 5 in row
    // 2 and column 1.
    for (int k = 0; k < kCalibrationChannelCount; ++k) {
        QCheckBox*& box = channelBoxes_[static_cast<size_t>(k)];
        // Each box is named after the check row that checkFieldOf finds for that calibration
        // channel's state member, so collect and display reach it like any other check box.
        box = check(checkFieldOf(state_, state_.calibrationChannels[static_cast<size_t>(k)])->control);
        // All boxes stay hidden until setChannels shows those the connected radiometer has.
        box->setVisible(false);
        frequencyLayout->addWidget(box, k % 3, k / 3);
    }
    grid->addWidget(frequencies, 2, 1);

    auto* thresholds = new QGroupBox("All Channels", page);
    thresholds->setObjectName("ThresholdGroup");
    auto* thresholdLayout = new QGridLayout(thresholds);
    thresholdLayout->addWidget(check("MAEnableCHICB"), 0, 0, 1, 2);
    thresholdLayout->addWidget(check("MAEnableCorrCB"), 1, 0, 1, 2);
    auto* chi = button("MAChiThrBut", "Define CHI^2 Thresh.", nullptr);
    auto* corr = button("MACorrThrBut", "Correlation Thresh.", nullptr);
    // These buttons were made without a handler because their click passes the threshold set to
    // ThresholdSetButClick.
    connect(chi, &QPushButton::clicked, this, [this] { ThresholdSetButClick(ThresholdSet::Chi2); });
    connect(corr, &QPushButton::clicked, this, [this] { ThresholdSetButClick(ThresholdSet::Correlation); });
    thresholdLayout->addWidget(chi, 2, 0);
    thresholdLayout->addWidget(corr, 2, 1);
    // The starting text is replaced by display with the name of the set shown.
    thresholdType_ = label("CHI^2", "MAThrType");
    thresholdLayout->addWidget(thresholdType_, 3, 0, 1, 2);
    int thresholdRow = 4;
    // The threshold entries are placed in table order, each with its label, from row 4 down, below
    // the checks, buttons and type label.
    for (const EntryField& f : entryFields()) {
        if (f.rule.kind != EntryKind::Threshold) continue;
        QLineEdit* field = entry(f.control);
        thresholdLayout->addWidget(labelFor(field), thresholdRow, 0);
        thresholdLayout->addWidget(field, thresholdRow++, 1);
    }
    // The threshold group spans rows 1 to 3 of column 2.
    grid->addWidget(thresholds, 1, 2, 3, 1);

    auto* polarisation = new QGroupBox("Polarisation Difference", page);
    auto* polarisationLayout = new QVBoxLayout(polarisation);
    polarisationLabel_ = label("H-Pol. - V-Pol.", "PolDiffLabel");
    polarisationLayout->addWidget(polarisationLabel_);
    polarisationLayout->addWidget(check("SKDPolDiffCorr"));
    grid->addWidget(polarisation, 3, 1);
    grid->addWidget(check("TauApprox"), 4, 1, 1, 2);
    // The empty stretching row keeps the groups at the top of the page.
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TMeasDef::buildProductsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // Each pair is a product check box and its interval choice, placed as rows 0 and 1 with the
    // choice's label between them.
    const char* const products[][2] = {{"BTCB", "IntBT"}, {"HKCB", "IntHK"}};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(check(products[r][0]), r, 0);
        QComboBox* time = choice(products[r][1]);
        grid->addWidget(labelFor(time), r, 1);
        grid->addWidget(time, r, 2);
    }
    grid->addWidget(check("LV0CB"), 2, 0, 1, 3);
    grid->addWidget(check("FileBackup"), 3, 0, 1, 3);
    // The stretching row and column keep the controls at the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* TMeasDef::buildGeneralScanGroup() {
    // The group is kept in generalGroup_ so that applyEnabling can switch the whole general scan
    // on and off.
    generalGroup_ = new QGroupBox("General Scan", this);
    generalGroup_->setObjectName("GeneralScanGroup");
    auto* grid = new QGridLayout(generalGroup_);

    auto* fields = new QFormLayout;
    // The seven entries use the table labels in a form column that spans the first two grid rows.
    for (const char* name : {"ScanStartAng", "ScanStopAng", "ScanDelAng", "ScanStartAng2", "ScanStopAng2",
                             "ScanDelAng2", "SamplesAtAngle"})
        addRow(fields, entry(name));
    grid->addLayout(fields, 0, 0, 2, 1);

    scanList_ = list("ScanLB");
    // Only a click on an item calls the handler; moving the selection by keyboard does not.
    connect(scanList_, &QListWidget::itemClicked, this, [this] { ScanLBClick(); });
    grid->addWidget(label("Scans:"), 0, 1);
    grid->addWidget(scanList_, 1, 1);
    auto* scanButtons = new QVBoxLayout;
    scanButtons->addWidget(button("ScanAddBut", "Add", &TMeasDef::ScanAddButClick));
    scanButtons->addWidget(button("ScanInsBut", "Insert", &TMeasDef::ScanInsButClick));
    scanButtons->addWidget(button("ScanDelBut", "Delete", &TMeasDef::ScanDelButClick));
    scanButtons->addWidget(button("ScanEditBut", "Overwrite", &TMeasDef::ScanEditButClick));
    scanButtons->addStretch();
    grid->addLayout(scanButtons, 1, 2);

    startScanList_ = list("StartScanLB");
    stopScanList_ = list("StopScanLB");
    // The start and stop lists allow one scan each, in place of the extended selection that list()
    // gives.
    startScanList_->setSelectionMode(QAbstractItemView::SingleSelection);
    stopScanList_->setSelectionMode(QAbstractItemView::SingleSelection);
    frameList_ = list("FrameLB");
    connect(frameList_, &QListWidget::itemClicked, this, [this] { FrameLBClick(); });
    grid->addWidget(label("Start Scan:"), 2, 0);
    grid->addWidget(startScanList_, 3, 0);
    grid->addWidget(label("Stop Scan:"), 2, 1);
    grid->addWidget(stopScanList_, 3, 1);
    grid->addWidget(label("Frames:"), 2, 2);
    grid->addWidget(frameList_, 3, 2);
    auto* frameButtons = new QVBoxLayout;
    frameButtons->addWidget(button("FrameAddBut", "Add", &TMeasDef::FrameAddButClick));
    frameButtons->addWidget(button("FrameInsBut", "Insert", &TMeasDef::FrameInsButClick));
    frameButtons->addWidget(button("FrameDelBut", "Delete", &TMeasDef::FrameDelButClick));
    frameButtons->addWidget(button("FrameEditBut", "Overwrite", &TMeasDef::FrameEditButClick));
    frameButtons->addStretch();
    grid->addLayout(frameButtons, 3, 3);
    QLineEdit* repetitions = entry("Repetitions");
    // The repetition count, its trigger check box and the trigger period share one row across all
    // four columns.
    grid->addWidget(row(generalGroup_, {labelFor(repetitions), repetitions, check("RepTrig"), choice("RepTrigPeriod")}),
                    4, 0, 1, 4);
    return generalGroup_;
}

QWidget* TMeasDef::buildScanningPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* types = new QGroupBox("Scan Type", page);
    auto* typeLayout = new QVBoxLayout(types);
    // Whether these three buttons exclude each other depends on whether their rows share one state
    // getter in radio().
    for (const char* name : {"ConstAngRB", "GeneralScanRB", "SunTrackRB"}) typeLayout->addWidget(radio(name));
    grid->addWidget(types, 0, 0);

    constantGroup_ = new QGroupBox("Constant Angles", page);
    constantGroup_->setObjectName("ConstantAnglesGroup");
    auto* constantLayout = new QFormLayout(constantGroup_);
    addRow(constantLayout, entry("EditConstAng"));
    addRow(constantLayout, entry("EditConstAng2"));
    grid->addWidget(constantGroup_, 1, 0);

    astroGroup_ = new QGroupBox("Astro-Tracking", page);
    astroGroup_->setObjectName("AstroTrackingGroup");
    auto* astroLayout = new QFormLayout(astroGroup_);
    addRow(astroLayout, entry("LowElevStartAng"));
    addRow(astroLayout, entry("LowElevStopAng"));
    addRow(astroLayout, choice("TrackCalInt"));
    addRow(astroLayout, check("StartByElev"));
    addRow(astroLayout, check("StopByElev"));
    addRow(astroLayout, choice("ScanObject"));
    addRow(astroLayout, choice("AstroSampling"));
    addRow(astroLayout, entry("AstroRA"));
    addRow(astroLayout, entry("AstroDecl"));
    grid->addWidget(astroGroup_, 2, 0);

    // The general scan group spans rows 0 to 2 of column 1, beside the three left-hand groups.
    grid->addWidget(buildGeneralScanGroup(), 0, 1, 3, 1);
    QLineEdit* rainLimit = entry("ElevRainLimit");
    grid->addWidget(row(page, {labelFor(rainLimit), rainLimit}), 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TMeasDef::buildTimingPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* smoothing = new QGroupBox("Data Smoothing", page);
    (new QVBoxLayout(smoothing))->addWidget(check("SmoothTS"));
    grid->addWidget(smoothing, 0, 0);

    auto* start = new QGroupBox("Measurement Start", page);
    auto* startLayout = new QVBoxLayout(start);
    startLayout->addWidget(radio("StartTimeImmRB"));
    startLayout->addWidget(radio("StartTimeTriggerRB"));
    // The trigger details sit in their own widget so that applyEnabling can switch them all with
    // one call.
    startTriggerBox_ = new QWidget(start);
    startTriggerBox_->setObjectName("StartTriggerBox");
    auto* trigger = new QGridLayout(startTriggerBox_);
    QLineEdit* startDate = entry("EditStartDate");
    QLineEdit* startTime = entry("EditStartTime");
    trigger->addWidget(labelFor(startDate), 0, 0);
    trigger->addWidget(startDate, 0, 1);
    // The hints show how the six-digit mask splits the date and the time.
    trigger->addWidget(label("(DD|MM|YY)"), 0, 2);
    trigger->addWidget(labelFor(startTime), 1, 0);
    trigger->addWidget(startTime, 1, 1);
    trigger->addWidget(label("(HH|MM|SS)"), 1, 2);
    trigger->addWidget(check("IgnoreStartDate"), 2, 0, 1, 2);
    trigger->addWidget(check("IgnoreStartHour"), 3, 0, 1, 2);
    trigger->addWidget(check("RasterCB"), 4, 0);
    trigger->addWidget(choice("RasterPeriod"), 4, 1);
    startLayout->addWidget(startTriggerBox_);
    grid->addWidget(start, 1, 0);

    auto* termination = new QGroupBox("Termination", page);
    auto* terminationLayout = new QVBoxLayout(termination);
    terminationLayout->addWidget(radio("TermLimit"));
    limitedBox_ = new QWidget(termination);
    limitedBox_->setObjectName("LimitedBox");
    auto* limitedLayout = new QGridLayout(limitedBox_);
    limitedLayout->addWidget(radio("StopDur"), 0, 0);
    // The duration box is a child of the limited box, so disabling the limited box also disables
    // it, whatever its own enabling says.
    durationBox_ = new QWidget(limitedBox_);
    durationBox_->setObjectName("DurationBox");
    auto* durationLayout = new QHBoxLayout(durationBox_);
    durationLayout->addWidget(entry("Duration"));
    durationLayout->addWidget(label("sec"));
    durationLayout->addWidget(label("(40000 max.)"));
    limitedLayout->addWidget(durationBox_, 0, 1);
    limitedLayout->addWidget(radio("StopTimeDate"), 1, 0);
    // The stop date box is likewise nested in the limited box and is switched on its own by
    // applyEnabling.
    stopDateBox_ = new QWidget(limitedBox_);
    stopDateBox_->setObjectName("StopDateBox");
    auto* stopLayout = new QGridLayout(stopDateBox_);
    stopLayout->addWidget(entry("MaskStopDate"), 0, 0);
    stopLayout->addWidget(label("(DD|MM|YY)"), 0, 1);
    stopLayout->addWidget(entry("MaskStopTime"), 1, 0);
    stopLayout->addWidget(label("(HH|MM|SS)"), 1, 1);
    stopLayout->addWidget(check("IgnoreStopDate"), 2, 0);
    stopLayout->addWidget(check("IgnoreStopHour"), 2, 1);
    limitedLayout->addWidget(stopDateBox_, 1, 1);
    // The measurement file name entry is part of the limited termination and is disabled with it.
    QLineEdit* filename = entry("MeasFn");
    limitedLayout->addWidget(labelFor(filename), 2, 0);
    limitedLayout->addWidget(filename, 2, 1);
    terminationLayout->addWidget(limitedBox_);
    terminationLayout->addWidget(radio("TermUnlimit"));
    // The file naming choices for unlimited runs sit in a box that applyEnabling switches apart
    // from the limited box.
    unlimitedBox_ = new QWidget(termination);
    unlimitedBox_->setObjectName("UnlimitedBox");
    auto* unlimitedLayout = new QFormLayout(unlimitedBox_);
    addRow(unlimitedLayout, choice("NewFNCB"));
    addRow(unlimitedLayout, choice("FNConvCB"));
    terminationLayout->addWidget(unlimitedBox_);
    grid->addWidget(termination, 0, 1, 3, 1);

    auto* corrections = new QGroupBox("Corrections", page);
    auto* correctionLayout = new QVBoxLayout(corrections);
    correctionLayout->addWidget(check("AutoPolCorr"));
    correctionLayout->addWidget(check("LWPThresh"));
    grid->addWidget(corrections, 2, 0);
    auto* synchronisation = new QGroupBox("Measurement Synchronisation", page);
    (new QVBoxLayout(synchronisation))->addWidget(check("cbWithoutHost"));
    grid->addWidget(synchronisation, 3, 0);
    // The stretching row 4 keeps the left-hand groups together at the top.
    grid->setRowStretch(4, 1);
    return page;
}

} // namespace kalto
