/*
 * Implements the measurement definition editor window. The constructor builds five tab pages whose
 * controls are made from named field rows. Most user actions go through edit(), which reads every
 * widget into state_ with collect, runs one rule of the measdef core on it and shows the result
 * with display. collect and display walk the same entry, check, choice and radio tables and find
 * each control by its object name. displaying_ stops the signals that display fires from entering
 * edit again. The file operations wrap the core's store and load functions with the editor's Files
 * and show their messages through TOKMess.
 */
#include "gui/measdef/tmeasdef.h"

#include <algorithm>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "fileio/files.h"
#include "gui/app/tokmess.h"
#include "gui/measdef/drop_targets.h"
#include "gui/link/window_room.h"
#include "measdef/editor_fields.h"
#include "measdef/field_rules.h"
#include "measdef/editor_files.h"
#include "measdef/mdf_file.h"
#include "measdef/scan_editing.h"

namespace kalto {

namespace {

// The space a line edit keeps on each side of its text besides the style's frame.
constexpr int kLineEditTextMargin = 2;

QString qs(const std::string& text) { return QString::fromStdString(text); }
std::string ss(const QString& text) { return text.toStdString(); }

// The program's filters read "text|pattern|text|pattern"; Qt wants "text;;text".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList texts;
    // Only the even parts are kept. For example "MDF (*.MDF)|*.MDF|All (*.*)|*.*" becomes "MDF
    // (*.MDF);;All (*.*)", and a trailing text with no pattern is still kept.
    for (int i = 0; i < parts.size(); i += 2) texts << parts[i];
    return texts.join(";;");
}

// Six-digit entries show "DD|MM|YY" and "HH|MM|SS"; the state holds the digits alone.
QString typedText(const EntryField& f, const QLineEdit* e) {
    QString text = e->text();
    // The mask inserts the separators, so "12|34|56" is read as "123456".
    if (f.input == EntryInput::SixDigits) text.remove('|');
    return text;
}

// The rows are the only source of the editor's controls: a name missing from them is a
// mistake in the window's layout code.
template <typename Row> const Row& rowOf(const Row* row, const char* name) {
    // qFatal ends the program, so a wrong name fails when the window is built and no null row is
    // ever dereferenced.
    if (!row) qFatal("TMeasDef: no field row for control %s", name);
    return *row;
}

} // namespace

TMeasDef::TMeasDef(QWidget* parent, Files* files)
    : QDialog(parent), files_(files ? *files : kalto::files()), state_(newEditorState(hostClock().utcNow())) {
    keepInsideScreen(this);
    setObjectName("MeasDef");
    setWindowTitle("Definition of Measurement and Calibration Parameters");
    pages_ = new QTabWidget(this);
    // Every page must be built before display at the end, because display and applyEnabling use
    // the lists and group boxes these builders set.
    pages_->addTab(buildSkyTippingPage(), "Sky Tipping");
    pages_->addTab(buildProductsPage(), "Products + Integration");
    pages_->addTab(buildScanningPage(), "Scanning");
    pages_->addTab(buildTimingPage(), "Timing + ...");
    pages_->addTab(buildStoragePage(), "MDF + MBF Storage");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBut");
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    // The storage page lists the working directory until installMeasDefWindows or a loaded
    // configuration gives the MDF directory.
    setMdfDirectory(QDir::currentPath());
    display();
}

TMeasDef::~TMeasDef() = default;

// --- widget factories ---

QLineEdit* TMeasDef::entry(const char* name) {
    const EntryField& f = rowOf(entryField(name), name);
    auto* e = new QLineEdit(this);
    e->setObjectName(f.control);
    switch (f.input) {
    case EntryInput::Free: break;
    // '9' requires a digit in each of the six places, '|' is shown as a fixed separator, and '_'
    // marks the empty places.
    case EntryInput::SixDigits: e->setInputMask("99|99|99;_"); break;
    case EntryInput::Filename: e->setMaxLength(static_cast<int>(kMaxMdfTextLength)); break;
    case EntryInput::Shown: e->setReadOnly(true); break;
    }
    // Wide enough for every text the field's rule can write into it.
    int widest = 0;
    // Measures each bounding text of the rule in the field's font and keeps the widest.
    for (const std::string& text : boundingEntryTexts(f.rule))
        widest = std::max(widest, e->fontMetrics().horizontalAdvance(QString::fromStdString(text)));
    if (widest > 0) {
        QStyleOptionFrame frame;
        frame.initFrom(e);
        // The style adds its frame around the measured text plus kLineEditTextMargin on each side.
        // A rule with no bounding texts leaves widest at 0 and keeps Qt's default width.
        const QSize fits = e->style()->sizeFromContents(QStyle::CT_LineEdit, &frame,
                                                        QSize(widest + 2 * kLineEditTextMargin, 0), e);
        e->setMinimumWidth(fits.width());
    }
    // Fields whose rule changes their text when they are left are normalised both on focus loss
    // (through eventFilter) and on Return, and both go through entryLeft.
    if (f.leaving != Leaving::KeepsText) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this, [this, control = f.control] { entryLeft(control); });
    }
    return e;
}

QCheckBox* TMeasDef::check(const char* name) {
    const CheckField& f = rowOf(checkField(name), name);
    auto* box = new QCheckBox(f.caption, this);
    box->setObjectName(f.control);
    // The empty step only collects and redisplays, so that the enabling rules follow the new tick.
    // Toggles fired by display itself are ignored through displaying_.
    connect(box, &QCheckBox::toggled, this, [this] { edit([](DefinitionEditorState&) {}); });
    return box;
}

QComboBox* TMeasDef::choice(const char* name) {
    const ChoiceField& f = rowOf(choiceField(name), name);
    auto* box = new QComboBox(this);
    box->setObjectName(f.control);
    for (const char* text : f.list().texts) box->addItem(text);
    return box;
}

QRadioButton* TMeasDef::radio(const char* name) {
    const RadioField& f = rowOf(radioField(name), name);
    auto* r = new QRadioButton(f.caption, this);
    r->setObjectName(f.control);
    // The buttons of one state value are one exclusive group.
    QButtonGroup*& group = radioGroups_[f.option.get];
    if (!group) group = new QButtonGroup(this);
    group->addButton(r);
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
        // Only the button being switched on reacts, so moving the choice within a group runs edit
        // once and not twice.
        if (on) edit([](DefinitionEditorState&) {});
    });
    return r;
}

QLabel* TMeasDef::labelFor(QWidget* control) {
    const std::string name = ss(control->objectName());
    const EntryField* entryRow = entryField(name);
    const ChoiceField* choiceRow = choiceField(name);
    // The entry row's label wins, then the choice row's, and a control found in neither gets an
    // empty label.
    auto* l = new QLabel(entryRow ? entryRow->label : choiceRow ? choiceRow->label : "", this);
    l->setBuddy(control);
    return l;
}

void TMeasDef::addRow(QFormLayout* form, QWidget* control) {
    // Check boxes and radio buttons carry their own caption, so they take the whole row without a
    // label.
    if (qobject_cast<QAbstractButton*>(control)) form->addRow(control);
    else form->addRow(labelFor(control), control);
}

QPushButton* TMeasDef::button(const char* name, const char* caption, void (TMeasDef::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // A null handler leaves the button unconnected, for buttons whose click is connected to a
    // lambda.
    if (handler) connect(b, &QPushButton::clicked, this, handler);
    return b;
}

QListWidget* TMeasDef::list(const char* name) {
    auto* l = new QListWidget(this);
    l->setObjectName(name);
    // Several rows can be selected so that a delete can take many at once (see selectedRows).
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

QLabel* TMeasDef::label(const char* text, const char* name) {
    auto* l = new QLabel(text, this);
    if (name) l->setObjectName(name);
    return l;
}

// --- state ---

const DefinitionEditorState& TMeasDef::state() {
    // Collects first so that the returned state matches what the widgets show. The reference stays
    // the editor's own state_ and changes with the next edit.
    collect();
    return state_;
}

void TMeasDef::collect() {
    // A control that findChild cannot find is skipped, and its state value stays as it was.
    for (const EntryField& f : entryFields())
        if (auto* e = findChild<QLineEdit*>(f.control)) f.text(state_) = ss(typedText(f, e));
    for (const CheckField& f : checkFields())
        if (auto* b = findChild<QCheckBox*>(f.control)) f.value(state_) = b->isChecked();
    for (const ChoiceField& f : choiceFields())
        if (auto* b = findChild<QComboBox*>(f.control)) f.value(state_) = b->currentIndex();
    for (const RadioField& f : radioFields())
        if (auto* r = findChild<QRadioButton*>(f.control); r && r->isChecked()) f.option.set(state_, f.value);
    // The elevation angles are read back in list order and replace the state's list.
    state_.skyTipAngles.clear();
    for (int i = 0; i < angleList_->count(); ++i) state_.skyTipAngles.push_back(ss(angleList_->item(i)->text()));
}

void TMeasDef::display() {
    // While this is set, signals fired by setChecked and setCurrentIndex below do nothing in edit.
    displaying_ = true;
    for (const EntryField& f : entryFields()) {
        auto* e = findChild<QLineEdit*>(f.control);
        const QString text = qs(f.text(state_));
        // The comparison ignores the separators of six-digit fields, so text is set only when it
        // really differs, which keeps the cursor of an unchanged field.
        if (e && typedText(f, e) != text) e->setText(text);
    }
    for (const CheckField& f : checkFields())
        if (auto* b = findChild<QCheckBox*>(f.control); b && b->isChecked() != f.value(state_))
            b->setChecked(f.value(state_));
    for (const ChoiceField& f : choiceFields())
        if (auto* b = findChild<QComboBox*>(f.control); b && b->currentIndex() != f.value(state_))
            b->setCurrentIndex(f.value(state_));
    for (const RadioField& f : radioFields())
        if (auto* r = findChild<QRadioButton*>(f.control); r && !r->isChecked() && f.option.get(state_) == f.value)
            r->setChecked(true);
    syncList(angleList_, state_.skyTipAngles);
    // The scan and frame lists are derived from the counts in the state, so the widgets never hold
    // rows of their own.
    syncList(scanList_, scanListTexts(state_.scans.scanCount));
    syncList(startScanList_, scanNumberTexts(state_.scans.scanCount));
    syncList(stopScanList_, scanNumberTexts(state_.scans.scanCount));
    syncList(frameList_, frameListTexts(state_.scans.frameCount));
    syncList(mdfList_, state_.batch.shown);
    // The visible MDF list shows batch.shown, and the hidden list holds batch.paths.
    syncList(hiddenList_, state_.batch.paths);
    thresholdType_->setText(thresholdSetName(state_.shownThresholds));
    applyEnabling();
    displaying_ = false;
}

void TMeasDef::applyEnabling() {
    const EditorEnabling e = editorEnabling(state_);
    startTriggerBox_->setEnabled(e.startTrigger);
    limitedBox_->setEnabled(e.limited);
    durationBox_->setEnabled(e.durationDetails);
    stopDateBox_->setEnabled(e.stopDateDetails);
    unlimitedBox_->setEnabled(e.unlimited);
    constantGroup_->setEnabled(e.constantAngles);
    generalGroup_->setEnabled(e.generalScan);
    astroGroup_->setEnabled(e.astroTracking);
}

void TMeasDef::syncList(QListWidget* list, const std::vector<std::string>& texts) {
    // An unchanged list is left as it is, which keeps its selection. Any difference clears the
    // list, and with it the selection, before refilling it.
    bool same = list->count() == static_cast<int>(texts.size());
    for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == qs(texts[static_cast<size_t>(i)]);
    if (same) return;
    list->clear();
    for (const std::string& t : texts) list->addItem(qs(t));
}

void TMeasDef::edit(const std::function<void(DefinitionEditorState&)>& step) {
    // Ignored while display is running, because those signals come from showing the state and not
    // from the user.
    if (displaying_) return;
    // The rule sees the widgets' current values, and display shows whatever the rule changed.
    collect();
    step(state_);
    display();
}

void TMeasDef::entryLeft(const QString& name) {
    const std::string control = ss(name);
    // control is captured by reference, which holds because edit runs the step before returning.
    edit([&control](DefinitionEditorState& s) { leaveEntryField(s, control); });
}

// A button click takes the focus from an entry field; an action started from the
// keyboard or a menu must see the same normalised text.
void TMeasDef::commitFocusedEntry() {
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const EntryField* f = e ? entryField(ss(e->objectName())) : nullptr;
    // The focused line edit is looked up by its object name in the entry table, so a focused
    // editor of any other kind, or a field that keeps its text, is left untouched.
    if (f && f->leaving != Leaving::KeepsText) entryLeft(e->objectName());
}

bool TMeasDef::eventFilter(QObject* watched, QEvent* event) {
    // Every focus loss of a filtered entry commits it. The base result is returned, so the event
    // still reaches the field.
    if (event->type() == QEvent::FocusOut) entryLeft(watched->objectName());
    return QDialog::eventFilter(watched, event);
}

void TMeasDef::message(const std::string& text) {
    // Core functions that have nothing to report return an empty text, which shows no box.
    if (!text.empty()) TOKMess::PMess(qs(text), this);
}

std::vector<int> TMeasDef::selectedRows(QListWidget* list) const {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

std::optional<int> TMeasDef::firstSelectedRow(QListWidget* list) const {
    const std::vector<int> rows = selectedRows(list);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

QString TMeasDef::choose(const QString& title, const QString& filter, bool save) {
    // A chooser set with setFileChooser replaces the Qt dialogs, which open in directory_ with the
    // converted filter.
    if (chooseFile_) return chooseFile_(title, filter, save);
    return save ? QFileDialog::getSaveFileName(this, title, directory_, qtFilter(filter))
                : QFileDialog::getOpenFileName(this, title, directory_, qtFilter(filter));
}

// --- opening, channels ---

void TMeasDef::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs after the base handler, when the size of the window is known.
    FormShow();
}

void TMeasDef::FormShow() {
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        // Centres the dialog on the owner's frame. For example, an owner centre of (500, 400) and
        // a 300×200 dialog give a top-left corner of (350, 300).
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    // Shows the current threshold set again each time the window opens.
    edit([](DefinitionEditorState& s) { showThresholdSet(s, s.shownThresholds); });
}

void TMeasDef::setChannels(const ReceiverChannels& channels) {
    // Writes the channels straight into state_ without collect or display. The check boxes are
    // relabelled, and those of channels that are not shown are hidden.
    state_.channels = channels;
    for (int k = 0; k < kCalibrationChannelCount; ++k) {
        QCheckBox* box = channelBoxes_[static_cast<size_t>(k)];
        box->setText(qs(calibrationChannelCaption(channels, k)));
        box->setVisible(calibrationChannelShown(channels, k));
    }
    polarisationLabel_->setText(qs(polarisationDifferenceText(channels)));
}

// --- sky tipping ---

void TMeasDef::ThresholdSetButClick(ThresholdSet set) {
    edit([set](DefinitionEditorState& s) { showThresholdSet(s, set); });
}

void TMeasDef::MASktAddButClick() {
    edit([](DefinitionEditorState& s) { addSkyTipAngle(s.skyTipAngles, s.newSkyTipAngle); });
}

void TMeasDef::MASktDelButClick() {
    const std::vector<int> rows = selectedRows(angleList_);
    edit([&rows](DefinitionEditorState& s) { deleteSkyTipAngles(s.skyTipAngles, rows); });
}

// --- file operations ---

bool TMeasDef::store_MDF(const QString& path) {
    // state() collects the widgets first, so the file holds what is on screen.
    const EditorFileResult r = storeMdf(files_, state(), ss(path));
    message(r.message);
    return r.ok;
}

int TMeasDef::load_MDF(const QString& path) {
    // Unlike LoadMDFButClick, this leaves mdfFileName and the message to the caller. The frame's
    // scans are selected only on result 0.
    collect();
    const LoadMdfResult r = loadMdf(files_, state_, ss(path));
    display();
    if (r.result == 0) selectFrameScans(r.firstFrame);
    return r.result;
}

int TMeasDef::check_MDF_Version(const QString& path) { return checkMdfVersion(files_, ss(path)); }

bool TMeasDef::store_Batch(const QString& path) {
    const EditorFileResult r = storeBatch(files_, state(), ss(path));
    message(r.message);
    return r.ok;
}

int TMeasDef::load_Batch(const QString& path) {
    collect();
    const LoadBatchResult r = loadBatch(files_, state_, ss(path));
    display();
    return r.result;
}

bool TMeasDef::store_MDF_ASCII(const QString& path) {
    const EditorFileResult r = storeMdfAscii(files_, state(), ss(path), hostClock().utcNow());
    message(r.message);
    return r.ok;
}

void TMeasDef::StoreMDFButClick() {
    commitFocusedEntry();
    const QString chosen = choose("Save Measurement Definition File",
                                  "Meas. Def. File (*.MDF)|*.MDF|All files (*.*)|*.*", true);
    if (chosen.isEmpty()) return;
    const QString path = qs(completeExtension(ss(chosen), "MDF"));
    // The completed name goes into the state before storing, so the stored file carries its own
    // name.
    edit([&path](DefinitionEditorState& s) { s.mdfFileName = ss(path); });
    // A file stored into the shown directory is offered for the batch list at once.
    if (store_MDF(path)) fillDirectoryLists();
}

void TMeasDef::LoadMDFButClick() {
    const QString path = choose("Open Measurement Definition File", "Meas. Def. Files (*.MDF)|*.MDF", false);
    if (path.isEmpty()) return;
    collect();
    const LoadMdfResult r = loadMdf(files_, state_, ss(path));
    // Only a successful load records the name, without its directory. A failed load still shows
    // whatever loadMdf left in state_.
    if (r.result == 0) state_.mdfFileName = fileNameOf(ss(path));
    display();
    if (r.result == 0) selectFrameScans(r.firstFrame);
    message(r.message);
}

void TMeasDef::StoreASCIIButClick() {
    commitFocusedEntry();
    const QString path = choose("Save Measurement Definition File (ASCII)",
                                "MDF ASCII Files (*.ASC)|*.ASC|All files (*.*)|*.*", true);
    if (!path.isEmpty()) store_MDF_ASCII(path);
}

void TMeasDef::SaveBatchButClick() {
    commitFocusedEntry();
    // state() collects first, so the check counts the batch as it is now. An empty batch is
    // reported and nothing is asked.
    if (state().batch.size() == 0) {
        message("Nothing to save!| |No Entries");
        return;
    }
    const QString chosen = choose("Save Measurement Definition Batch File", "Meas. Def. Batch Files (*.MBF)|*.MBF", true);
    if (chosen.isEmpty()) return;
    const QString path = qs(completeExtension(ss(chosen), "MBF"));
    // The batch file name is recorded only after a successful store, through edit so the storage
    // page shows it.
    if (store_Batch(path)) edit([&path](DefinitionEditorState& s) { s.batchFileName = fileNameOf(ss(path)); });
}

void TMeasDef::LoadBatchButClick() {
    const QString path = choose("Load Measurement Definition Batch File", "Meas. Def. Batch Files (*.MBF)|*.MBF", false);
    if (path.isEmpty()) return;
    collect();
    const LoadBatchResult r = loadBatch(files_, state_, ss(path));
    display();
    // The message is shown whatever the result.
    message(r.message);
}

} // namespace kalto
