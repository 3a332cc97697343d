#pragma once
#include <QWidget>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "filetransfer/file_copy.h"
#include "filetransfer/lan_file_link.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalto {

class EthernetCom;
class Files;
class UiBridge;

// "File Transfer": the host's directories on the left, the radiometer PC's on the right,
// copies in both directions on the copy thread, deletes and renames on either side.
// Every wait for the radiometer happens on a worker thread; what it finds comes back to
// this window through the bridge.
class TFileTrans : public QWidget {
    Q_OBJECT
public:
    TFileTrans(EthernetCom& com, Files& files, filetransfer::LanFileLink& link, UiBridge& bridge,
               const QString& hostDirectory, QWidget* parent = nullptr);
    ~TFileTrans() override;

    // Host side.
    void Show_Host_Directory(const QString& dir);
    QString hostDirectory() const { return hostDir_; }
    // Radiometer side.
    void Show_Radiometer_View(const DirectoryViewReply& view);
    const std::string& radiometerDirectory() const { return radDir_; }
    const std::string& radiometerHome() const { return homeDir_; }
    bool authorised() const { return authorised_; }
    bool copyRunning() const { return copy_.running() || remoteBusy_; }

    // Buttons and menu entries.
    void HostToRadSelectedClick();
    void HostToRadDirClick(bool withSubDirectories);
    void RadToHostSelectedClick();
    void RadToHostDirClick(bool withSubDirectories);
    void DeleteHostFilesClick();
    void RenameHostFileClick();
    void DeleteRadFilesClick();
    void RenameRadFileClick();
    void AddSubDirClick();
    void RenameDirClick();
    void DeleteDirClick();
    void CancelCopy() { copy_.cancel(); }

    QListWidget* hostFiles() const { return hostFiles_; }
    QListWidget* radFiles() const { return radFiles_; }
    QTreeWidget* radTree() const { return radTree_; }
    QComboBox* radFilter() const { return radFilter_; }
    QLabel* radCount() const { return radCount_; }
    QLabel* copiedLabel() const { return copied_; }
    QLabel* bytesLabel() const { return bytes_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHostSide();
    QWidget* buildRadiometerSide();
    QWidget* buildCopyButtons();
    QWidget* buildProgress();
    void buildMenus();

    bool requireLink();
    void requestDrive(int index);
    void requestDirectory(const std::string& dir);
    std::vector<std::string> selectedRadNames() const;
    std::vector<std::string> selectedHostPaths() const;
    // Deleting and renaming radiometer files: access, home-directory password.
    bool mayChangeRadFiles(const QString& refusal);
    void startCopy(std::function<filetransfer::CopyPlan()> plan, bool toRadiometer);
    void showProgress(const filetransfer::CopyProgress& p, bool toRadiometer);
    void copyFinished(const filetransfer::CopySummary& summary, bool toRadiometer);
    // Runs `work` on the window's worker thread (one at a time); false while one runs.
    bool runRemote(std::function<void()> work);
    // Runs `step` on the user-interface thread if the window still exists then.
    void post(std::function<void()> step);

    EthernetCom& com_;
    Files& files_;
    filetransfer::LanFileLink& link_;
    UiBridge& bridge_;
    filetransfer::TFileCopy copy_;
    std::thread remote_;
    std::atomic<bool> remoteBusy_{false};
    std::shared_ptr<std::atomic<bool>> alive_;

    QString hostDir_;
    std::string radDir_;
    std::string homeDir_;
    bool authorised_ = false;
    DirectoryViewReply lastView_;

    QComboBox* hostDrive_ = nullptr;
    QListWidget* hostDirs_ = nullptr;
    QListWidget* hostFiles_ = nullptr;
    QLabel* hostCount_ = nullptr;
    QComboBox* radDrives_ = nullptr;
    QTreeWidget* radTree_ = nullptr;
    QComboBox* radFilter_ = nullptr;
    QListWidget* radFiles_ = nullptr;
    QLabel* radCount_ = nullptr;
    QLabel* copied_ = nullptr;
    QLabel* bytes_ = nullptr;
    QLabel* fileNumber_ = nullptr;
    QLabel* from_ = nullptr;
    QLabel* to_ = nullptr;
    std::vector<std::string> radNames_; // the names behind the radiometer file lines
};

} // namespace kalto
