// The editor's first four pages: every control made by name, laid out in groups.
#include <QButtonGroup>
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
#include "measdef/editor_controls.h"

namespace kalto {

namespace {

QButtonGroup* exclusive(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : buttons) group->addButton(b);
    return group;
}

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
    angleList_ = list("MASktLB");
    anglesLayout->addWidget(angleList_);
    anglesLayout->addWidget(entry("MASktAng"));
    anglesLayout->addWidget(row(angles, {button("MASktAddBut", "Add", &TMeasDef::MASktAddButClick),
                                         button("MASktDelBut", "Delete", &TMeasDef::MASktDelButClick)}));
    grid->addWidget(check("SkyDipEnaMA"), 0, 0);
    grid->addWidget(angles, 1, 0, 4, 1);

    auto* where = new QFormLayout;
    where->addRow("Sky Tipping Azimuth", entry("SKDAzimuth"));
    where->addRow("Azimuth to North Direction", entry("edNorthAzi"));
    where->addRow("", label("(needed for L-Band Cal.)"));
    where->addRow("Period:", choice("SkyDipPeriodMA"));
    auto* absolute = radio("PeriodAbsRB", "period ab&sol. (0:0:0)");
    auto* relative = radio("PeriodRelRB", "rel. to meas&ur. start");
    exclusive(this, {absolute, relative});
    where->addRow(absolute);
    where->addRow(relative);
    where->addRow(check("FirstCalCB"));
    grid->addLayout(where, 1, 1);

    auto* frequencies = new QGroupBox("Calib. Frequencies", page);
    auto* frequencyLayout = new QGridLayout(frequencies);
    for (int k = 0; k < kCalibrationChannelCount; ++k) {
        const std::string name = "F" + std::to_string(k + 1) + "MasterCb";
        QCheckBox* box = check(checkControl(name)->name);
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
    connect(chi, &QPushButton::clicked, this, [this] { ThresholdSetButClick(ThresholdSet::Chi2); });
    connect(corr, &QPushButton::clicked, this, [this] { ThresholdSetButClick(ThresholdSet::Correlation); });
    thresholdLayout->addWidget(chi, 2, 0);
    thresholdLayout->addWidget(corr, 2, 1);
    thresholdType_ = label("CHI^2", "MAThrType");
    thresholdLayout->addWidget(thresholdType_, 3, 0, 1, 2);
    for (int k = 0; k < kCalibrationChannelCount; ++k) {
        const std::string name = "MAR" + std::to_string(k + 1) + "Thr";
        thresholdLayout->addWidget(new QLabel(QString("Channel %1:").arg(k + 1), thresholds), 4 + k, 0);
        thresholdLayout->addWidget(entry(textControl(name)->name), 4 + k, 1);
    }
    grid->addWidget(thresholds, 1, 2, 3, 1);

    auto* polarisation = new QGroupBox("Polarisation Difference", page);
    auto* polarisationLayout = new QVBoxLayout(polarisation);
    polarisationLabel_ = label("H-Pol. - V-Pol.", "PolDiffLabel");
    polarisationLayout->addWidget(polarisationLabel_);
    polarisationLayout->addWidget(check("SKDPolDiffCorr"));
    grid->addWidget(polarisation, 3, 1);
    grid->addWidget(check("TauApprox"), 4, 1, 1, 2);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TMeasDef::buildProductsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(check("BTCB"), 0, 0);
    grid->addWidget(label("Integration Time:"), 0, 1);
    grid->addWidget(choice("IntBT"), 0, 2);
    grid->addWidget(check("HKCB"), 1, 0);
    grid->addWidget(label("Integration Time:"), 1, 1);
    grid->addWidget(choice("IntHK"), 1, 2);
    grid->addWidget(check("LV0CB"), 2, 0, 1, 3);
    grid->addWidget(check("FileBackup"), 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* TMeasDef::buildGeneralScanGroup() {
    generalGroup_ = new QGroupBox("General Scan", this);
    generalGroup_->setObjectName("GeneralScanGroup");
    auto* grid = new QGridLayout(generalGroup_);

    auto* fields = new QFormLayout;
    fields->addRow("Elevation Start Angle:", entry("ScanStartAng"));
    fields->addRow("Elevation Stop Angle:", entry("ScanStopAng"));
    fields->addRow("Elevation Increment:", entry("ScanDelAng"));
    fields->addRow("Azimuth Start Angle:", entry("ScanStartAng2"));
    fields->addRow("Azimuth Stop Angle:", entry("ScanStopAng2"));
    fields->addRow("Azimuth Increment:", entry("ScanDelAng2"));
    fields->addRow("Samples per Position:", entry("SamplesAtAngle"));
    grid->addLayout(fields, 0, 0, 2, 1);

    scanList_ = list("ScanLB");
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
    grid->addWidget(row(generalGroup_, {label("Repetitions:"), entry("Repetitions"), check("RepTrig"),
                                        choice("RepTrigPeriod")}),
                    4, 0, 1, 4);
    return generalGroup_;
}

QWidget* TMeasDef::buildScanningPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    auto* types = new QGroupBox("Scan Type", page);
    auto* typeLayout = new QVBoxLayout(types);
    auto* constant = radio("ConstAngRB", "Constant Angles");
    auto* general = radio("GeneralScanRB", "General Scan");
    auto* astro = radio("SunTrackRB", "Astro-Tracking");
    exclusive(this, {constant, general, astro});
    for (QRadioButton* r : {constant, general, astro}) typeLayout->addWidget(r);
    grid->addWidget(types, 0, 0);

    constantGroup_ = new QGroupBox("Constant Angles", page);
    constantGroup_->setObjectName("ConstantAnglesGroup");
    auto* constantLayout = new QFormLayout(constantGroup_);
    constantLayout->addRow("Elevation:", entry("EditConstAng"));
    constantLayout->addRow("Azimuth:", entry("EditConstAng2"));
    grid->addWidget(constantGroup_, 1, 0);

    astroGroup_ = new QGroupBox("Astro-Tracking", page);
    astroGroup_->setObjectName("AstroTrackingGroup");
    auto* astroLayout = new QFormLayout(astroGroup_);
    astroLayout->addRow("Lowest Elevation to Start Scan:", entry("LowElevStartAng"));
    astroLayout->addRow("Lowest Elevation to Stop Scan:", entry("LowElevStopAng"));
    astroLayout->addRow("Internal Calibration Interval:", choice("TrackCalInt"));
    astroLayout->addRow(check("StartByElev"));
    astroLayout->addRow(check("StopByElev"));
    astroLayout->addRow("Scan Object:", choice("ScanObject"));
    astroLayout->addRow("Sampling Rate:", choice("AstroSampling"));
    astroLayout->addRow("Fixed Star Right Ascension:", entry("AstroRA"));
    astroLayout->addRow("Fixed Star Declination:", entry("AstroDecl"));
    grid->addWidget(astroGroup_, 2, 0);

    grid->addWidget(buildGeneralScanGroup(), 0, 1, 3, 1);
    grid->addWidget(row(page, {label("Elevation Angle Limit During Rain:"), entry("ElevRainLimit")}), 3, 0, 1, 2);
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
    auto* immediately = radio("StartTimeImmRB", "Immediately");
    auto* triggered = radio("StartTimeTriggerRB", "Triggered");
    exclusive(this, {immediately, triggered});
    startLayout->addWidget(immediately);
    startLayout->addWidget(triggered);
    startTriggerBox_ = new QWidget(start);
    startTriggerBox_->setObjectName("StartTriggerBox");
    auto* trigger = new QGridLayout(startTriggerBox_);
    trigger->addWidget(label("Date:"), 0, 0);
    trigger->addWidget(entry("EditStartDate"), 0, 1);
    trigger->addWidget(label("(DD|MM|YY)"), 0, 2);
    trigger->addWidget(label("Time:"), 1, 0);
    trigger->addWidget(entry("EditStartTime"), 1, 1);
    trigger->addWidget(label("(HH|MM|SS)"), 1, 2);
    trigger->addWidget(check("IgnoreStartDate"), 2, 0, 1, 2);
    trigger->addWidget(check("IgnoreStartHour"), 3, 0, 1, 2);
    trigger->addWidget(check("RasterCB"), 4, 0);
    trigger->addWidget(choice("RasterPeriod"), 4, 1);
    startLayout->addWidget(startTriggerBox_);
    grid->addWidget(start, 1, 0);

    auto* termination = new QGroupBox("Termination", page);
    auto* terminationLayout = new QVBoxLayout(termination);
    auto* limited = radio("TermLimit", "LIMITED");
    auto* unlimited = radio("TermUnlimit", "UNLIMITED");
    exclusive(this, {limited, unlimited});
    terminationLayout->addWidget(limited);
    limitedBox_ = new QWidget(termination);
    limitedBox_->setObjectName("LimitedBox");
    auto* limitedLayout = new QGridLayout(limitedBox_);
    auto* byDuration = radio("StopDur", "Stop by Duration");
    auto* byDate = radio("StopTimeDate", "Stop by Time/Date");
    exclusive(this, {byDuration, byDate});
    limitedLayout->addWidget(byDuration, 0, 0);
    durationBox_ = new QWidget(limitedBox_);
    durationBox_->setObjectName("DurationBox");
    auto* durationLayout = new QHBoxLayout(durationBox_);
    durationLayout->addWidget(entry("Duration"));
    durationLayout->addWidget(label("sec"));
    durationLayout->addWidget(label("(40000 max.)"));
    limitedLayout->addWidget(durationBox_, 0, 1);
    limitedLayout->addWidget(byDate, 1, 0);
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
    limitedLayout->addWidget(label("Filename:"), 2, 0);
    limitedLayout->addWidget(entry("MeasFn"), 2, 1);
    terminationLayout->addWidget(limitedBox_);
    terminationLayout->addWidget(unlimited);
    unlimitedBox_ = new QWidget(termination);
    unlimitedBox_->setObjectName("UnlimitedBox");
    auto* unlimitedLayout = new QFormLayout(unlimitedBox_);
    unlimitedLayout->addRow("New Filename every:", choice("NewFNCB"));
    unlimitedLayout->addRow("Filename convention:", choice("FNConvCB"));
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
    grid->setRowStretch(4, 1);
    return page;
}

} // namespace kalto
