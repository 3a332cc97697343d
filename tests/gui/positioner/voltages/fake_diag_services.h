#pragma once
// The diagnostics window's services for a page tested on its own: a link of its own that
// is up or down as the test says, messages collected instead of shown, a password that is
// accepted or not.
#include <QCheckBox>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "gui/app/tform1.h"
#include "gui/positioner/diag_page.h"
#include "link/ethernet_com.h"

namespace kalto {

class FakeDiagServices : public DiagServices {
public:
    FakeDiagServices() {
        TForm1::Options options;
        options.workingDirectory = work_.path().toStdString();
        options.lockDirectory = lock_.path().toStdString();
        form_ = std::make_unique<TForm1>(options);
    }

    TForm1& form() override { return *form_; }
    EthernetCom& link() override { return com; }
    bool linkUp() const override { return com.linkUp(); }
    bool positionerPresent() const override { return true; }
    bool requireLink() override {
        if (com.linkUp()) return true;
        message(QStringLiteral("Not connected to radiometer!| |No Connection"));
        return false;
    }
    bool requirePositioner() override { return requireLink(); }
    bool checkPassword(int level) override {
        passwordLevels.push_back(level);
        return passwordAccepted;
    }
    void message(const QString& text) override { messages.push_back(text); }
    bool decide(const QString&) override { return true; }
    QCheckBox* noiseDiodeBox() override { return noiseDiode; }
    QCheckBox* dickeSwitchBox() override { return dicke; }
    DiagPageKind currentPage() const override { return DiagPageKind::ChannelVoltages; }

    // Receivers and frequencies as an identity would set them.
    void setModel(std::vector<float> frequencies, bool circular = false) {
        com.updateState([&](LinkState& s) {
            s.model.receivers = static_cast<int32_t>(frequencies.size());
            std::copy(frequencies.begin(), frequencies.end(), s.model.frequencies.begin());
            s.model.circular = circular;
        });
    }

    EthernetCom com;
    QStringList messages;
    std::vector<int> passwordLevels;
    bool passwordAccepted = true;
    QCheckBox* noiseDiode = new QCheckBox(QStringLiteral("Noise Diode"));
    QCheckBox* dicke = new QCheckBox(QStringLiteral("Dicke Sw."));

private:
    QTemporaryDir work_, lock_;
    std::unique_ptr<TForm1> form_;
};

} // namespace kalto
