/*
 * Builds the three live chart panels over the shared live charts and places them in the main
 * window's monitor grid. The brightness temperature monitor spans three columns of one row, and
 * housekeeping and polarisation difference share the row below it. The brightness monitor is given
 * a callback that reads receiver count, frequencies and polarisation kind from the current
 * Ethernet snapshot.
 */
#include "gui/datafiles/live/install_live_charts.h"

#include <QGridLayout>

#include "gui/app/tform1.h"
#include "gui/datafiles/live/tbrtmonitor.h"
#include "gui/datafiles/live/thkdchart.h"
#include "gui/datafiles/live/tpoldiff.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {
// Below the status panels of the other subsystems.
constexpr int kChartRow = 20;
} // namespace

void installLiveChartWindows(TForm1& form) {
    LiveCharts& charts = liveCharts();
    auto* brt = new TBrtMonitor(charts);
    brt->setChannelModelSource([] {
        const ChannelModel model = ethernetCom().snapshot().model;
        TBrtMonitor::ChannelNames names;
        names.receivers = model.receivers;
        // Only as many frequencies as ChannelNames holds are copied, so the model must hold at
        // least that many.
        std::copy(model.frequencies.begin(), model.frequencies.begin() + names.frequencies.size(),
                  names.frequencies.begin());
        names.circular = model.circular;
        return names;
    });
    form.addMonitorPanel(brt, kChartRow, 0, 1, 3);
    form.addMonitorPanel(new THkdMonitor(charts), kChartRow + 1, 0, 1, 2);
    form.addMonitorPanel(new TPolDiff(charts), kChartRow + 1, 2, 1, 1);
    // The brightness row gets three parts of the spare height and the row below it two.
    form.monitorLayout()->setRowStretch(kChartRow, 3);
    form.monitorLayout()->setRowStretch(kChartRow + 1, 2);
}

} // namespace kalto
