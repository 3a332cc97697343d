/*
 * Builds the measurement definition editor for the main window and ties it to the configuration,
 * the radiometer link and the MeasureDef action. installMeasDefWindows creates the editor, gives
 * it its directory and channel labels, follows later configuration loads, and relabels the
 * channels after each IDENTITY reply through relabelAfterIdentity. channelsOf turns the link
 * snapshot's model into the editor's ReceiverChannels.
 */
#include "gui/measdef/install_measdef.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>

#include "gui/app/tform1.h"
#include "gui/measdef/tmeasdef.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {

ReceiverChannels channelsOf(const ChannelModel& model) {
    ReceiverChannels channels;
    // A negative receiver count becomes 0 and a count above kMaxReceivers is cut to it.
    channels.n = std::clamp(model.receivers, 0, kMaxReceivers);
    // Copies only as many frequencies as both arrays can hold, so a longer model list is cut off.
    std::copy_n(model.frequencies.begin(), std::min(model.frequencies.size(), channels.frequencies.size()),
                channels.frequencies.begin());
    channels.circular = model.circular;
    return channels;
}

// Runs on the LAN thread after every identity: the editor relabels on the UI thread and
// is asked only while it exists (the link outlives the windows).
void relabelAfterIdentity(QPointer<TMeasDef> editor) {
    const ReceiverChannels channels = channelsOf(ethernetCom().snapshot().model);
    auto step = [editor, channels] {
        if (editor) editor->setChannels(channels);
    };
    // Runs the step directly when the UI thread itself gets the reply, because a blocking queued
    // call to its own thread would wait forever.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) step();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::BlockingQueuedConnection);
}

} // namespace

TMeasDef* installMeasDefWindows(TForm1& form) {
    auto* editor = new TMeasDef(&form);
    editor->setMdfDirectory(QString::fromStdString(form.config().mdfDirectory));
    editor->setChannels(channelsOf(ethernetCom().snapshot().model));
    form.hooks().configLoaded.add([editor](const HostConfig& config) {
        editor->setMdfDirectory(QString::fromStdString(config.mdfDirectory));
    });
    // The listener outlives the window, so it holds a QPointer that reads as null once the editor
    // is destroyed.
    ethernetCom().addReplyListener(IDENTITY, [guarded = QPointer<TMeasDef>(editor)](uint8_t, const Reply&) {
        relabelAfterIdentity(guarded);
    });
    form.setActionHandler(ActionId::MeasureDef, [editor] {
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
    return editor;
}

} // namespace kalto
