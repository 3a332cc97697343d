#pragma once
#include <functional>
#include <QString>

namespace kalto {

// Modal questions and message boxes normally wait for the operator. Tests (and
// scripted runs) install an answerer instead, so no code path ever blocks on a window
// nobody will click. The text passed is the full "line|line|title" text.
struct ModalAnswers {
    // Answers TYesNoDialog::decide without showing it.
    static inline std::function<bool(const QString& text)> decide;
    // Receives every TOKMess::PMess text instead of a window being shown.
    static inline std::function<void(const QString& text)> message;
    // Answers a save-file question (the suggested path is passed); "" cancels.
    static inline std::function<QString(const QString& suggested)> saveFileName;
};

} // namespace kalto
