/*
 * Lets the operator pick a batch or measurement file and send it to the radiometer. A file reaches
 * useFile three ways: double-click on a directory entry, a drop of that entry on the radiometer
 * image, or "Load Batch File", which also moves the listed directory to the chosen file's folder.
 * useFile lets useBatchFile check it into held_, redraws the lists and either sends at once or
 * shows the operator message. SendBatchClick hands held_ to the transfer hook and then waits:
 * transferAccepted closes the window, transferFailed keeps it open with the failure in the check
 * list. Closing drops the loaded flag, so held_ must be loaded again before another send.
 */
#include "gui/measdef/control/tsendmdb.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

#include "gui/app/tokmess.h"
#include "common/operator_message.h"
#include "gui/measdef/drop_targets.h"
#include "gui/link/window_room.h"
#include "measdef/control/measurement_control.h"

namespace kalto {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* readOnlyField(QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setReadOnly(true);
    return f;
}

QListWidget* listIn(QGroupBox* box) {
    auto* list = new QListWidget(box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list);
    return list;
}

// The dialog's filter in the toolkit's notation: "Text (*.MBF);;Text (*.MDF)".
QString qtFilter(const char* filter) {
    // The pipe-separated filter alternates description and pattern; only the even-indexed
    // descriptions are kept, and an unpaired last part is dropped. For "A|*.a|B|*.b" the result is
    // "A;;B".
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) entries << parts[i];
    return entries.join(QStringLiteral(";;"));
}

QString defaultChooser(QWidget* parent, const QString& directory) {
    return QFileDialog::getOpenFileName(parent, QString::fromLatin1(kOpenBatchDialogTitle), directory,
                                        qtFilter(kOpenBatchDialogFilter));
}

} // namespace

TSendMDB::TSendMDB(Files& files, Hooks hooks, QWidget* parent) : QDialog(parent), files_(files), hooks_(std::move(hooks)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("SendMDB"));
    setWindowTitle(QString::fromLatin1(kSendWindowTitle));
    // Putting the file dialog in for a missing hook lets LoadBatchClick call chooseFile without a
    // check.
    if (!hooks_.chooseFile) hooks_.chooseFile = defaultChooser;

    directoryLabel_ = new QLabel(this);
    directoryList_ = new DragSourceList(this);
    directoryList_->setObjectName(QStringLiteral("DirList"));
    directoryList_->setDragEnabled(true);
    directoryList_->setDragDropMode(QAbstractItemView::DragOnly);
    directoryList_->setMinimumWidth(280);

    radiometerImage_ = new DropLabel(this);
    radiometerImage_->setObjectName(QStringLiteral("ToRadiometer"));
    // The image accepts only drags that started in the directory list.
    radiometerImage_->setDropSource(directoryList_);
    radiometerImage_->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(64, 64));
    radiometerImage_->setAlignment(Qt::AlignCenter);
    radiometerImage_->setToolTip(QStringLiteral("to radiometer"));
    auto* dropHint = new QLabel(QStringLiteral("(drag and drop)"), this);
    dropHint->setAlignment(Qt::AlignCenter);

    loadButton_ = new QPushButton(QStringLiteral("Load Batch File"), this);
    sendButton_ = new QPushButton(QStringLiteral("Send Batch"), this);
    quitButton_ = new QPushButton(QStringLiteral("Quit"), this);
    // Send stays disabled until showBatch finds a loaded batch.
    sendButton_->setEnabled(false);

    auto* contentBox = new QGroupBox(QStringLiteral("Batch File Content"), this);
    contentList_ = listIn(contentBox);
    auto* checkBox = new QGroupBox(QStringLiteral("Check List"), this);
    checkList_ = listIn(checkBox);
    auto* frequencyBox = new QGroupBox(QStringLiteral("Available Frequencies"), this);
    frequencyList_ = listIn(frequencyBox);

    batchFile_ = readOnlyField(this);
    processing_ = readOnlyField(this);
    repetition_ = readOnlyField(this);
    processedLines_ = readOnlyField(this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Batch File:"), this), 0, 0);
    fields->addWidget(batchFile_, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Processing MD-File:"), this), 1, 0);
    fields->addWidget(processing_, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Rep.:"), this), 2, 0);
    fields->addWidget(repetition_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Processed lines:"), this), 2, 2);
    fields->addWidget(processedLines_, 2, 3);

    auto* imageColumn = new QVBoxLayout;
    imageColumn->addStretch();
    imageColumn->addWidget(radiometerImage_);
    imageColumn->addWidget(dropHint);
    imageColumn->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(contentBox, 2);
    lists->addWidget(checkBox, 3);
    lists->addWidget(frequencyBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loadButton_);
    buttons->addWidget(sendButton_);
    buttons->addStretch();
    buttons->addWidget(quitButton_);

    auto* top = new QHBoxLayout;
    auto* directoryColumn = new QVBoxLayout;
    directoryColumn->addWidget(directoryLabel_);
    directoryColumn->addWidget(directoryList_);
    top->addLayout(directoryColumn, 3);
    top->addLayout(imageColumn, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(lists);
    top->addLayout(right, 5);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The handler ignores its arguments and takes the list's current item, which is the dragged
    // entry; with no current item the drop does nothing.
    radiometerImage_->setDropHandler([this](QWidget*, int) {
        if (QListWidgetItem* item = directoryList_->currentItem()) entryDropped(item->text());
    });
    // entryDropped stores a drop made during the drag; once the drag finishes, std::exchange takes
    // the entry and clears it, so it is used once, and a drag ending without a drop finds it
    // empty.
    connect(directoryList_, &DragSourceList::dragFinished, this, [this] {
        const QString entry = std::exchange(droppedEntry_, QString());
        if (!entry.isEmpty()) useEntry(entry);
    });
    connect(directoryList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { useEntry(item->text()); });
    connect(loadButton_, &QPushButton::clicked, this, &TSendMDB::LoadBatchClick);
    connect(sendButton_, &QPushButton::clicked, this, &TSendMDB::SendBatchClick);
    connect(quitButton_, &QPushButton::clicked, this, &QDialog::close);
}

void TSendMDB::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TSendMDB::FormShow() {
    // Each opening clears the previous batch's lists and fields, relists the frequencies from the
    // hook and rereads the directory, so files added since the last opening appear.
    contentList_->clear();
    checkList_->clear();
    batchFile_->clear();
    processing_->clear();
    processedLines_->clear();
    frequencyList_->clear();
    if (hooks_.frequencies) frequencyList_->addItems(hooks_.frequencies());
    fillDirectoryList();
    directoryList_->setFocus();
}

void TSendMDB::fillDirectoryList() {
    // Without the directory hook an empty directory string is listed.
    const std::string directory = hooks_.mdfDirectory ? hooks_.mdfDirectory() : std::string();
    directoryLabel_->setText(qs(kalto::directoryLabel(directory)));
    directoryList_->clear();
    for (const std::string& entry : sendDirectoryList(directory)) directoryList_->addItem(qs(entry));
}

void TSendMDB::useEntry(const QString& entry) {
    const std::string text = entry.toStdString();
    // Entries that isFileEntry rejects are ignored, so only file entries reach useFile.
    if (!isFileEntry(text)) return;
    const std::string directory = hooks_.mdfDirectory ? hooks_.mdfDirectory() : std::string();
    useFile(entryPath(directory, text));
}

void TSendMDB::entryDropped(const QString& entry) {
    // While the list's drag is still running the entry is only stored; the dragFinished connection
    // uses it afterwards.
    if (directoryList_->dragging()) droppedEntry_ = entry;
    else useEntry(entry);
}

void TSendMDB::LoadBatchClick() {
    const std::string directory = hooks_.mdfDirectory ? hooks_.mdfDirectory() : std::string();
    const QString chosen = hooks_.chooseFile(this, qs(directory));
    // A cancelled dialog returns an empty path and changes nothing, not even the directory.
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    // The folder is set before the list is refilled, so the list shows the chosen file's folder.
    if (hooks_.setMdfDirectory) hooks_.setMdfDirectory(folderOf(path));
    fillDirectoryList();
    useFile(path);
}

void TSendMDB::useFile(const std::string& path) {
    // useBatchFile checks the file against files_ and updates held_; its panel message is shown
    // even when held_ did not change.
    const UseFileOutcome outcome = useBatchFile(files_, path, held_);
    if (!outcome.panelMessage.empty() && hooks_.panelMessage) hooks_.panelMessage(qs(outcome.panelMessage));
    // An unchanged outcome leaves the lists as they were and sends nothing.
    if (!outcome.changed) return;
    showBatch();
    // With sendNow the batch goes out at once without a dialog; otherwise the operator sees the
    // outcome's message.
    if (outcome.sendNow) SendBatchClick();
    else TOKMess::PMess(qs(outcome.operatorMessage), this);
}

void TSendMDB::showBatch() {
    contentList_->clear();
    checkList_->clear();
    for (const std::string& name : held_.batch.contentNames) contentList_->addItem(qs(name));
    for (const std::string& line : held_.batch.checkLines) checkList_->addItem(qs(line));
    repetition_->setText(qs(repetitionFieldText(held_)));
    batchFile_->setText(qs(held_.fileName));
    // Send follows held_.loaded, so a file that failed its check leaves Send disabled.
    sendButton_->setEnabled(held_.loaded);
}

void TSendMDB::SendBatchClick() {
    // sendHeldBatch decides whether a transfer is queued; either way its panel message is shown at
    // the end, except when the link is down.
    const SendOutcome outcome = sendHeldBatch(held_);
    if (outcome.queueTransfer && hooks_.transfer) {
        // A NotConnected answer returns early: awaitingReply_ stays unset, Send stays as it was
        // and no panel message follows.
        if (hooks_.transfer(held_) == MeasurementSession::TransferRequest::NotConnected) {
            TOKMess::PMess(QString::fromLatin1(kNotConnected), this);
            return;
        }
        // The window waits for the radiometer's answer: only the reply tells that the
        // batch was taken.
        awaitingReply_ = true;
        sendButton_->setEnabled(false);
        processing_->setText(qs(outcome.panelMessage));
    }
    if (hooks_.panelMessage) hooks_.panelMessage(qs(outcome.panelMessage));
}

void TSendMDB::transferAccepted() {
    awaitingReply_ = false;
    // Closing only a visible window keeps closeEvent from running for a hidden one; when it runs
    // it also clears the loaded flag.
    if (isVisible()) close();
    if (hooks_.panelMessage) hooks_.panelMessage(QString::fromLatin1(kBatchTransferred));
}

void TSendMDB::transferFailed(const QString& message) {
    awaitingReply_ = false;
    // The failure is split into two lines; the second is added after a space only when it holds
    // non-blank text, so "Error" with a blank second line gives just "Error".
    const OperatorMessage m = splitOperatorMessage(message.toStdString());
    const QString line1 = qs(m.line1);
    const QString text = line1 + (qs(m.line2).trimmed().isEmpty() ? QString() : " " + qs(m.line2));
    processing_->setText(line1);
    // The marked line is appended below the batch's check lines, so the failure stays in view for
    // a retry.
    checkList_->addItem("<<== " + text);
    // Send comes back only while the batch is still loaded.
    sendButton_->setEnabled(held_.loaded);
    if (hooks_.panelMessage) hooks_.panelMessage(text);
}

void TSendMDB::showProcessing(const QString& mdfName, int processedLines) {
    processing_->setText(mdfName);
    processedLines_->setText(QString::number(processedLines));
}

void TSendMDB::closeEvent(QCloseEvent* event) {
    // After closing, Send stays disabled until a file is used again, even if the window is
    // reopened.
    held_.loaded = false;
    sendButton_->setEnabled(false);
    QDialog::closeEvent(event);
}

} // namespace kalto
