#pragma once
// "Adjust Azimuth" / "Adjust Elevation": the station location (entered, from the
// radiometer's GPS or from the location archive), the sky positions of the sun, moon,
// planets and a star every second, and the sun scan with its misalignment. The rules come
// from core/positioner/astronomy; this window shows and edits.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "common/clock.h"
#include "link/command_arguments.h"
#include "link/link_state.h"
#include "link/measurement_records.h"
#include "positioner/astronomy/location_archive.h"
#include "positioner/astronomy/sky_body.h"
#include "positioner/astronomy/sun_scan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace kalto {

class Files;
class OperatingMode;
struct HostConfig;
class TScanPlot;

class TAzimuthAdjustment : public QDialog {
    Q_OBJECT
public:
    // What the window needs of the program.
    struct Services {
        Files& files;
        std::string configDirectory;
        HostConfig& config;      // station name, latitude and longitude
        OperatingMode& mode;
        const Clock& clock;      // UTC "now" of the position display
        // Sets the host's clock (UTC) from the radiometer's while its GPS has a fix.
        std::function<void(const CalendarTime&)> setClock;
        std::function<LinkState()> link;
        std::function<bool()> positionerPresent;
        std::function<void(uint8_t code)> queue;
        std::function<void(const AdjustmentScanRequest&)> setScanRequest;
        std::function<void(const QString&)> showStation; // the main window's GPS position field
    };

    explicit TAzimuthAdjustment(Services services, QWidget* parent = nullptr);

    // The position display, on showing and every second.
    void LocTimerTimer();
    // Replies (on the user-interface thread).
    void adjustmentDataArrived(const AdjustmentDataReply& reply);
    // The positioner's angles from an angle request (LAN, or held ones over the serial link).
    void showAngles(float elevation, float azimuth);
    void scanTerminated();
    // The fields take the stored station.
    void takeConfig();

    void butStartScanClick();
    void butTermScanClick();
    void ElAzToggleButClick();
    void AddToArchiveButClick();
    void OverwriteEntryButClick();
    void DelFromArchiveButClick();
    void LocArchiveSelect(int index);

    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    const astro::SunScan& scan() const { return scan_; }
    bool scanFinished() const { return finished_; }
    QTimer* positionTimer() const { return timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLocation();
    void buildPositions();
    void buildScan();
    void LocationFieldExit();
    void HemisphereExit();
    void LocationNameExit();
    void RecChange();
    void Load_Location_Archive();
    void showLocation(double latitude, double longitude, bool padded);
    void setLocationEditable(bool on);
    void fillReceivers(const ChannelModel& model);
    void setScanControls(bool scanning);
    void applyModeTexts();
    void evaluate();
    void replot();
    astro::Observer station() const { return {stationLatitude_, stationLongitude_}; }

    Services s_;
    astro::LocationArchive archive_;
    double latitude_ = 0, longitude_ = 0;               // the window's own location
    double stationLatitude_ = 0, stationLongitude_ = 0; // GPS or own, as last shown
    double sunElevation_ = -90;
    astro::ScanMode mode_ = astro::ScanMode::Azimuth;
    astro::SunScan scan_;
    bool scanning_ = false;
    bool finished_ = false;

    QTimer* timer_;
    std::array<QLineEdit*, 3> lat_{}, lon_{}; // degrees, minutes, seconds
    QLineEdit* latNS_;
    QLineEdit* lonEW_;
    QLineEdit* location_;
    QListWidget* archiveList_;
    QPushButton* addBut_;
    QPushButton* overwriteBut_;
    QPushButton* deleteBut_;
    std::array<QLabel*, astro::kBodyCount> panels_{};
    QLineEdit* ra_;
    QLineEdit* dec_;
    QLabel* date_;
    QLabel* time_;
    QComboBox* span_;
    QComboBox* receiver_;
    QPushButton* start_;
    QPushButton* terminate_;
    QPushButton* toggle_;
    QLabel* spanLabel_;
    QLabel* misAlign_;
    QLabel* misAlignLabel_;
    QLabel* elev_;
    QLabel* azi_;
    TScanPlot* plot_;
};

} // namespace kalto
