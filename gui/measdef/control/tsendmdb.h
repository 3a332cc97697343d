#pragma once
// TSendMDB, "Send Measurement Configuration": lists the MDF/MBF directory, takes a file
// dropped on the radiometer image, double-clicked or chosen with "Load Batch File",
// checks it and sends the batch.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>

#include "gui/measdef/control/drag_source_list.h"
#include "measdef/control/measurement_session.h"
#include "measdef/control/send_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kalto {

class DropLabel;

class TSendMDB : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::string()> mdfDirectory;
        std::function<void(const std::string&)> setMdfDirectory;
        // The main window's message panel (made visible).
        std::function<void(const QString&)> panelMessage;
        // Queues TRANSFER_MBF for the batch held now; refused while the link is down.
        std::function<MeasurementSession::TransferRequest(const HeldBatch&)> transfer;
        // "Available Frequencies": the channel model's receivers.
        std::function<QStringList()> frequencies;
        // "Load Batch File": the chosen path, empty when cancelled (tests answer here).
        std::function<QString(QWidget* parent, const QString& directory)> chooseFile;
    };

    TSendMDB(Files& files, Hooks hooks, QWidget* parent = nullptr);

    // Opening: lists cleared, directory listed, the list focused.
    void FormShow();
    // A directory-list entry dropped on the radiometer image or double-clicked.
    void useEntry(const QString& entry);
    // An entry dropped on the radiometer image: used once the drag has ended.
    void entryDropped(const QString& entry);
    // The file is checked, listed and, with a valid entry, sent at once.
    void useFile(const std::string& path);
    void LoadBatchClick();
    void SendBatchClick();
    // Shown while the LAN thread transcribes the batch.
    void showProcessing(const QString& mdfName, int processedLines);
    // The reply of the transfer: the window closes; or the failure, which it keeps in
    // view with "Send Batch" ready to try again.
    void transferAccepted();
    void transferFailed(const QString& message);
    bool awaitingReply() const { return awaitingReply_; }

    const HeldBatch& held() const { return held_; }
    DragSourceList* directoryList() const { return directoryList_; }
    QListWidget* contentList() const { return contentList_; }
    QListWidget* checkList() const { return checkList_; }
    QListWidget* frequencyList() const { return frequencyList_; }
    QPushButton* sendButton() const { return sendButton_; }
    QLabel* directoryLabel() const { return directoryLabel_; }
    QLineEdit* batchFileField() const { return batchFile_; }
    QLineEdit* repetitionField() const { return repetition_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillDirectoryList();
    void showBatch();

    Files& files_;
    Hooks hooks_;
    HeldBatch held_;
    QLabel* directoryLabel_;
    DragSourceList* directoryList_;
    QString droppedEntry_;
    bool awaitingReply_ = false;
    DropLabel* radiometerImage_;
    QListWidget* contentList_;
    QListWidget* checkList_;
    QListWidget* frequencyList_;
    QLineEdit* batchFile_;
    QLineEdit* processing_;
    QLineEdit* repetition_;
    QLineEdit* processedLines_;
    QPushButton* loadButton_;
    QPushButton* sendButton_;
    QPushButton* quitButton_;
};

} // namespace kalto
