#pragma once
// TMeasDef, "Definition of Measurement and Calibration Parameters": the measurement
// definition editor. The window holds the widgets; the definition and every rule live in
// DefinitionEditorState and the measdef core, which the window reads its widgets into and
// shows back after each step.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "measdef/editor_state.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kalto {

class DropLabel;
class DropList;
class Files;

class TMeasDef : public QDialog {
    Q_OBJECT
public:
    explicit TMeasDef(QWidget* parent = nullptr, Files* files = nullptr);
    ~TMeasDef() override;

    // The file dialogs: title, filter ("text|pattern|text|pattern"), save or open. Returns
    // the chosen path or an empty text. Tests and scripted runs put their own in place.
    using FileChooser = std::function<QString(const QString& title, const QString& filter, bool save)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // The directory the storage page lists (the MDF/MBF directory of the configuration).
    void setMdfDirectory(const QString& directory);
    QString shownDirectory() const { return directory_; }
    // The connected radiometer's receivers: relabels the calibration check boxes.
    void setChannels(const ReceiverChannels& channels);

    // The editor's state as its widgets show it now.
    const DefinitionEditorState& state();

    // --- file operations ---
    bool store_MDF(const QString& path);
    int load_MDF(const QString& path);
    int check_MDF_Version(const QString& path);
    bool store_Batch(const QString& path);
    int load_Batch(const QString& path);
    bool store_MDF_ASCII(const QString& path);

    // --- event handlers (public so that tests can run them) ---
    void FormShow();
    void StoreMDFButClick();
    void LoadMDFButClick();
    void StoreASCIIButClick();
    void SaveBatchButClick();
    void LoadBatchButClick();
    void MASktAddButClick();
    void MASktDelButClick();
    void ThresholdSetButClick(ThresholdSet set);
    void ScanAddButClick();
    void ScanInsButClick();
    void ScanDelButClick();
    void ScanEditButClick();
    void ScanLBClick();
    void FrameAddButClick();
    void FrameInsButClick();
    void FrameDelButClick();
    void FrameEditButClick();
    void FrameLBClick();
    // A drop on the MDF list (row -1: below the last entry) or on the trash.
    void BatchFileLB2DragDrop(QWidget* source, int row);
    void TrashDragDrop(QWidget* source);
    void BatchDirLBDblClick();
    void BatchDriveCBChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Widget factories: every entry, check box, list and radio button is made from its
    // row of the editor's field tables (editor_fields.h), found by the control's name.
    QLineEdit* entry(const char* name);
    QCheckBox* check(const char* name);
    QComboBox* choice(const char* name);
    QRadioButton* radio(const char* name);
    // The row's label beside an entry or list, with the control as its buddy.
    QLabel* labelFor(QWidget* control);
    // A form row: the label and the control, or a check box or radio button alone.
    void addRow(QFormLayout* form, QWidget* control);
    QPushButton* button(const char* name, const char* caption, void (TMeasDef::*handler)());
    QListWidget* list(const char* name);
    QLabel* label(const char* text, const char* name = nullptr);

    QWidget* buildSkyTippingPage();
    QWidget* buildProductsPage();
    QWidget* buildScanningPage();
    QWidget* buildGeneralScanGroup();
    QWidget* buildTimingPage();
    QWidget* buildStoragePage();

    // Moves every value between the widgets and state_.
    void collect();
    void display();
    void applyEnabling();
    void syncList(QListWidget* list, const std::vector<std::string>& texts);
    // Reads, runs a rule on the state, shows the result.
    void edit(const std::function<void(DefinitionEditorState&)>& step);
    void entryLeft(const QString& name);
    void commitFocusedEntry();
    void message(const std::string& text);
    std::vector<int> selectedRows(QListWidget* list) const;
    std::optional<int> firstSelectedRow(QListWidget* list) const;
    void fillDirectoryLists();
    void selectFrameScans(const FrameSelection& selection);
    QString choose(const QString& title, const QString& filter, bool save);

    Files& files_;
    DefinitionEditorState state_;
    FileChooser chooseFile_;
    QString directory_;
    bool displaying_ = false;
    std::map<int (*)(const DefinitionEditorState&), QButtonGroup*> radioGroups_;

    QTabWidget* pages_ = nullptr;
    QLabel* thresholdType_ = nullptr;
    QLabel* polarisationLabel_ = nullptr;
    std::array<QCheckBox*, kCalibrationChannelCount> channelBoxes_{};  // relabelled with every identity
    QListWidget* angleList_ = nullptr;
    QListWidget* scanList_ = nullptr;
    QListWidget* startScanList_ = nullptr;
    QListWidget* stopScanList_ = nullptr;
    QListWidget* frameList_ = nullptr;
    QComboBox* driveBox_ = nullptr;
    QLabel* dirLabel_ = nullptr;
    QListWidget* dirList_ = nullptr;
    QListWidget* fileList_ = nullptr;
    DropList* mdfList_ = nullptr;
    QListWidget* hiddenList_ = nullptr;
    DropLabel* trash_ = nullptr;
    // Groups the enabling rules switch as a whole.
    QWidget* startTriggerBox_ = nullptr;
    QWidget* limitedBox_ = nullptr;
    QWidget* durationBox_ = nullptr;
    QWidget* stopDateBox_ = nullptr;
    QWidget* unlimitedBox_ = nullptr;
    QGroupBox* constantGroup_ = nullptr;
    QGroupBox* generalGroup_ = nullptr;
    QGroupBox* astroGroup_ = nullptr;
};

} // namespace kalto
