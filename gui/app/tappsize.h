#pragma once
#include <QDialog>
#include <functional>

class QButtonGroup;

namespace kalto {

// "Define Application Screen Size": one of the 21 size choices; "OK" hands the choice
// to the main window, which writes "MainFormSize.DAT" and lays itself out again.
class TAppSize : public QDialog {
    Q_OBJECT
public:
    explicit TAppSize(QWidget* parent = nullptr);

    std::function<void(int choice)> applyChoice;

    void setChoice(int choice);
    int choice() const;
    QStringList choiceCaptions() const;

    void OKButClick();

private:
    QButtonGroup* choices_;
};

} // namespace kalto
