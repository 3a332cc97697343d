// The general scan's scan and frame lists: Add, Insert, Delete, Overwrite and clicks.
#include <QLineEdit>
#include <QListWidget>

#include "common/leading_number.h"
#include "gui/measdef/tmeasdef.h"
#include "measdef/scan_editing.h"

namespace kalto {

// Every edit handler runs collect, then the edit on state_.scans, then display, then the message.
// collect brings the typed fields into state_ so the edit sees them, and display redraws the lists
// from the edited state before the outcome is reported.
void TMeasDef::ScanAddButClick() {
    collect();
    const EditOutcome r = addScan(state_.scans, scanFromFields(state_));
    display();
    message(r.message);
}

void TMeasDef::ScanInsButClick() {
    collect();
    const EditOutcome r = insertScan(state_.scans, selectedRows(scanList_), scanFromFields(state_));
    display();
    message(r.message);
}

void TMeasDef::ScanDelButClick() {
    collect();
    // Deleting reports no message.
    deleteScans(state_.scans, selectedRows(scanList_));
    display();
}

void TMeasDef::ScanEditButClick() {
    collect();
    const EditOutcome r = overwriteScan(state_.scans, selectedRows(scanList_), scanFromFields(state_));
    display();
    message(r.message);
}

void TMeasDef::ScanLBClick() {
    const auto row = firstSelectedRow(scanList_);
    // Nothing is selected, so the fields stay unchanged.
    if (!row) return;
    edit([row](DefinitionEditorState& s) { showScanInFields(s, *row); });
}

void TMeasDef::FrameAddButClick() {
    collect();
    // The start and stop scans come from the first selected row of each list, and either may be
    // empty. The repetition count is read from the leading number of the repetitions text.
    const EditOutcome r = addFrame(state_.scans, firstSelectedRow(startScanList_), firstSelectedRow(stopScanList_),
                                   leadingInt(state_.repetitions));
    display();
    message(r.message);
}

void TMeasDef::FrameInsButClick() {
    collect();
    const EditOutcome r = insertFrame(state_.scans, selectedRows(frameList_), firstSelectedRow(startScanList_),
                                      firstSelectedRow(stopScanList_), leadingInt(state_.repetitions));
    display();
    message(r.message);
}

void TMeasDef::FrameDelButClick() {
    collect();
    deleteFrames(state_.scans, selectedRows(frameList_));
    display();
}

void TMeasDef::FrameEditButClick() {
    collect();
    const EditOutcome r = overwriteFrame(state_.scans, selectedRows(frameList_), firstSelectedRow(startScanList_),
                                         firstSelectedRow(stopScanList_), leadingInt(state_.repetitions));
    display();
    message(r.message);
}

void TMeasDef::FrameLBClick() {
    const auto row = firstSelectedRow(frameList_);
    if (!row) return;
    // The current fields are collected before the frame's values overwrite them.
    collect();
    const FrameSelection selection = showFrameInFields(state_, *row);
    display();
    // The frame's start and stop scans are selected only after display has refreshed the lists.
    selectFrameScans(selection);
}

void TMeasDef::selectFrameScans(const FrameSelection& selection) {
    // The selection is cleared first. A missing row, or a row past the end such as row 5 in a list
    // of 3 items, therefore leaves the list with nothing selected.
    auto select = [](QListWidget* list, std::optional<int> row) {
        list->clearSelection();
        if (!row || *row >= list->count()) return;
        list->setCurrentRow(*row);
        list->scrollToItem(list->item(*row));
    };
    select(startScanList_, selection.startScan);
    select(stopScanList_, selection.stopScan);
}

} // namespace kalto
