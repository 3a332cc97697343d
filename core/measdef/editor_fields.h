#pragma once
#include <span>
#include <string>
#include <string_view>

#include "measdef/editor_state.h"
#include "measdef/field_rules.h"
#include "measdef/mdf_lists.h"

namespace kalto {

// Every field of the definition editor declared once, in one row: the control's name,
// its label (the caption of a check box or radio button, the text beside an entry or a
// list), where its value lives in the editor state and, for entries, how the text is
// typed and the rule that normalises it. The rules below reach the state only through
// these rows; the window makes its controls from them and moves values in and out
// through them. Defaults are those of DefinitionEditorState.

using TextAccess = std::string& (*)(DefinitionEditorState&);

// How an entry's text is typed.
enum class EntryInput {
    Free,       // any text
    SixDigits,  // DDMMYY or HHMMSS in a "99|99|99" mask; the state holds the six digits
    Filename,   // at most kMaxMdfTextLength characters, the longest text an MDF holds
    Shown,      // not typed: the editor fills it with the name of the file last stored or loaded
};

// What leaving an entry (or Enter in it) does.
enum class Leaving {
    KeepsText,   // nothing; a rule the row has is applied by a button (the sky-tip "Add")
    Normalises,  // the row's rule rewrites the text
    Rechecks,    // the rule of the entry `rechecks` rewrites that entry's text instead
};

// A number an entry keeps beside its text: the threshold of the shown set, the batch
// repetition factor. Read as the value the rule falls back to, written with the value taken.
struct EntryNumber {
    double (*get)(DefinitionEditorState&) = nullptr;
    void (*set)(DefinitionEditorState&, double) = nullptr;
};

struct EntryField {
    const char* control;
    const char* label;
    TextAccess text;
    Leaving leaving = Leaving::KeepsText;
    EntryRule rule{};
    TextAccess rechecks = nullptr;  // with Leaving::Rechecks: the text of the entry checked
    EntryNumber number{};
    EntryInput input = EntryInput::Free;
};

struct CheckField {
    const char* control;
    const char* caption;
    bool& (*value)(DefinitionEditorState&);
};

struct ChoiceField {
    const char* control;
    const char* label;
    ChoiceList (*list)();
    int& (*value)(DefinitionEditorState&);  // position in the list
};

// The state value a group of radio buttons sets (a flag or a number), as an int.
struct OptionAccess {
    int (*get)(const DefinitionEditorState&);
    void (*set)(DefinitionEditorState&, int);
};

// A radio button. The buttons bound to one state value form an exclusive group; a button
// is checked while the value equals its own.
struct RadioField {
    const char* control;
    const char* caption;
    int value;
    OptionAccess option;
};

std::span<const EntryField> entryFields();
std::span<const CheckField> checkFields();
std::span<const ChoiceField> choiceFields();
std::span<const RadioField> radioFields();

const EntryField* entryField(std::string_view control);
const CheckField* checkField(std::string_view control);
const ChoiceField* choiceField(std::string_view control);
const RadioField* radioField(std::string_view control);

// The text of an entry (nullptr for a name that is none).
std::string* entryText(DefinitionEditorState& state, std::string_view control);
// Leaving an entry (or Enter in it): what its row says, applied to the state.
void leaveEntryField(DefinitionEditorState& state, std::string_view control);
// The check box that holds `value` (a member of `state`), or nullptr.
const CheckField* checkFieldOf(DefinitionEditorState& state, const bool& value);
// The write-back format of the entry that holds `text` (a member of `state`), or "" for a
// text no entry holds. A value read from a file is shown as the entry shows a value taken.
const char* entryFormat(DefinitionEditorState& state, const std::string& text);
// Shows a threshold set: the six threshold entries get its thresholds in their format.
void showThresholdSet(DefinitionEditorState& state, ThresholdSet set);
// The rule a new sky-tip angle passes before "Add" lists it ("%4.1f°", 0 to 90).
const EntryRule& newSkyTipAngleRule();

} // namespace kalto
