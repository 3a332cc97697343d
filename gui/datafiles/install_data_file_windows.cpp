/*
 * Joins the data-file part to the main window. It creates the labels panel and the concatenation,
 * file-list and data-directory dialogs with the form as parent, and connects them to the shared
 * background thread pool. Settings flow from the host configuration through applySettings into the
 * pool, the netCDF writer and the panel. This happens once at start, on each configuration load,
 * and whenever the directory dialog applies. The pool reports through a QtBackgroundUi whose
 * handlers drive the form's attention window, progress view, status field and message box.
 */
#include "gui/datafiles/install_data_file_windows.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/netcdf/netcdf_jobs.h"
#include "fileio/files.h"
#include "gui/app/tattention.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/app/tprogressview.h"
#include "gui/datafiles/data_file_panel.h"
#include "gui/datafiles/qt_background_ui.h"
#include "gui/datafiles/tconcatfil.h"
#include "gui/datafiles/tdefdatdir.h"
#include "gui/datafiles/tselfilelist.h"

namespace kalto {

namespace {

// Below the status panels and above the live charts.
constexpr int kPanelRow = 19;

// Every text coming from the pool is converted from the local 8-bit encoding.
QString qs(const std::string& text) { return QString::fromLocal8Bit(text); }

} // namespace

void installDataFileWindows(TForm1& form) {
    TBackThreads& pool = backThreads();
    auto* panel = new DataFilePanel(&form);
    form.addMonitorPanel(panel, kPanelRow, 0, 1, 3);
    auto* concat = new TConcatFil(files(), pool, form.uiBridge(), &form);
    auto* fileList = new TSelFileList(pool, &form);
    auto* dataDir = new TDefDatDir(form.config(), pool, &form);

    // The netCDF jobs of the archiving run describe the station of the configuration.
    auto netCdf = std::make_shared<NetCdfJobs>(files(), hostClock());
    // The shared pointer keeps NetCdfJobs alive as long as the pool's writer or any copy of
    // applySettings holds it.
    pool.setNetCdfWriter([netCdf](const std::string& file) { netCdf->write(file); });
    auto applySettings = [&pool, panel, netCdf](const HostConfig& config) {
        DataFileSettings s = DataFileSettings::fromConfig(config);
        // The polarisation is carried over from the pool's current settings, replacing whatever
        // fromConfig produced.
        s.circularPolarisation = pool.settings().circularPolarisation;
        pool.setSettings(s);
        netCdf->setConfig(config, s.circularPolarisation);
        panel->showSettings(s);
    };
    // applySettings runs once now, then again for each loaded configuration and after the
    // directory dialog applies. Each time it reads form.config() afresh.
    applySettings(form.config());
    form.hooks().configLoaded.add(applySettings);
    dataDir->applied = [&form, applySettings] { applySettings(form.config()); };

    // What the archiving run and the list conversions show.
    auto attentionFirstLine = std::make_shared<QString>();
    QtBackgroundUi::Handlers h;
    h.archiveControlsEnabled = [dataDir](bool on) { dataDir->setArchivingControlsEnabled(on); };
    h.attentionShow = [&form, attentionFirstLine](const std::string& line, const std::string& caption) {
        *attentionFirstLine = qs(line);
        form.attention()->terminateButton()->setText(qs(caption));
        form.attention()->showAttention(*attentionFirstLine + "| |Archiving");
    };
    h.attentionSecondLine = [&form, attentionFirstLine](const std::string& text) {
        // The second line is updated only while the attention window is visible, so a late update
        // never reopens it.
        if (form.attention()->isVisible()) form.attention()->showAttention(*attentionFirstLine + "|" + qs(text) + "|Archiving");
    };
    h.attentionClose = [&form] { form.attention()->close(); };
    h.messagePanel = [&form](const std::string& text) { form.setStatusField(StatusField::Message, qs(text)); };
    h.progressShow = [&form](const std::string& label, const std::string& caption, int maximum) {
        form.progressView()->breakButton()->setText(qs(caption));
        form.progressView()->begin(qs(label), maximum);
        form.progressView()->show();
    };
    h.progressPosition = [&form](int position) { form.progressView()->setProgress(position); };
    h.progressClose = [&form] { form.progressView()->finish(); };
    h.operatorMessage = [&form](const std::string& text) { TOKMess::PMess(qs(text), &form); };
    auto* ui = new QtBackgroundUi(&form, std::move(h));
    pool.setUi(ui);

    // The terminate button acts only while an archiving run is going: it asks the pool to stop and
    // closes the window.
    QObject::connect(form.attention()->terminateButton(), &QPushButton::clicked, &form, [&pool, &form] {
        if (!pool.archiveRunning()) return;
        pool.requestTerminate();
        form.attention()->close();
    });
    // Break asks for termination only while list work is running.
    QObject::connect(form.progressView(), &TProgressView::breakRequested, &form, [&pool] {
        if (pool.Running_List_Work() != ListWork::None) pool.requestTerminate();
    });

    form.setActionHandler(ActionId::ConcatFiles, [concat] {
        concat->show();
        concat->raise();
    });
    form.setActionHandler(ActionId::ASCII, [&pool, &form, fileList] {
        // The file list is not opened while list threads run; the operator is told to wait
        // instead.
        if (pool.Running_List_Work() != ListWork::None) {
            TOKMess::PMess("Background file list threads are currently running!|Wait until finished or "
                           "terminated.|Background Threads",
                           &form);
            return;
        }
        fileList->setWindowTitle("Convert Binary to ASCII Format");
        fileList->show();
        fileList->raise();
    });
    form.setActionHandler(ActionId::DataDirectory, [dataDir] {
        dataDir->show();
        dataDir->raise();
    });
    // Each archivingCheck hook call asks the pool to start archiving.
    form.hooks().archivingCheck.add([&pool] { pool.Start_Archiving(); });

    // At the end the runs stop handing out work and every running job finishes, so no
    // daily file is left half written; nothing is shown any more by then.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form, [&pool] {
        pool.setUi(nullptr);
        pool.shutdown();
    });
    // The pool is detached before the UI object is deleted, so it no longer refers to it
    // afterwards.
    QObject::connect(&form, &QObject::destroyed, [&pool, ui] {
        pool.setUi(nullptr);
        delete ui;
    });
}

} // namespace kalto
