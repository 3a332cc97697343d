/*
 * Shows the fit of one sky-tip calibration. TSkyDipFit holds a read-only details text, five fact
 * labels and a TFitPlot. showCalibration fills all of them from one SkyDipFitView plus the details
 * lines, then hands the view to the plot. The plot keeps the view and redraws as a whole. TFitPlot
 * maps the view's x and y ranges linearly into a rectangle set in by fixed margins, then draws the
 * grid, tick labels, axis titles, the optional fit line and the points.
 */
#include "gui/calibration/tskydipfit.h"
#include "gui/link/window_room.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "calibration/plot_ticks.h"

namespace kalto {

TFitPlot::TFitPlot(QWidget* parent) : ChartCanvas(parent) {
    setObjectName(QStringLiteral("FitPlot"));
    setMinimumSize(360, 260);
}

void TFitPlot::setView(const SkyDipFitView& view) {
    view_ = view;
    redrawWhole();
}

// The plot rectangle is the widget minus the margins. std::max keeps it at least 1 pixel wide and
// high on a very small widget. For example, a 360×260 widget gives (60,12) to (348,220).
QRectF TFitPlot::plotRect(QSize size) const {
    return QRectF(QPointF(kLeft, kTop), QPointF(std::max(kLeft + 1, size.width() - kRight),
                                                std::max(kTop + 1, size.height() - kBottom)));
}

void TFitPlot::paintWhole(QPainter& painter, QSize size) {
    const QRectF plot = plotRect(size);
    const QFontMetrics metrics(painter.font());
    const SkyDipFitView& v = view_;
    // Both maps are linear, and y grows upward. For example, with xMin 1, xMax 3 and a width of
    // 288, airmass 2 maps to 60 + 1·288/2 = 204.
    auto xOf = [&](double airmass) { return plot.left() + (airmass - v.xMin) * plot.width() / (v.xMax - v.xMin); };
    auto yOf = [&](double value) { return plot.bottom() - (value - v.yMin) * plot.height() / (v.yMax - v.yMin); };

    painter.setPen(QPen(QColor(120, 120, 120), 0));
    painter.drawRect(plot);
    const PlotTicks xs = niceTicks(v.xMin, v.xMax, 6);
    const PlotTicks ys = niceTicks(v.yMin, v.yMax, 5);
    // Each x tick gets a light grey grid line and a black label centred in a 60-pixel box just
    // below the frame.
    for (double x : xs.values) {
        painter.setPen(QPen(QColor(225, 225, 225), 0));
        painter.drawLine(QPointF(xOf(x), plot.top()), QPointF(xOf(x), plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(xOf(x) - 30, plot.bottom() + 2, 60, metrics.height()), Qt::AlignHCenter,
                         QString::fromStdString(tickLabel(x, xs.decimals)));
    }
    for (double y : ys.values) {
        painter.setPen(QPen(QColor(225, 225, 225), 0));
        painter.drawLine(QPointF(plot.left(), yOf(y)), QPointF(plot.right(), yOf(y)));
        painter.setPen(Qt::black);
        // Y labels are right-aligned in the left margin and end 4 pixels before the frame, centred
        // vertically on their grid line.
        painter.drawText(QRectF(0, yOf(y) - metrics.height() / 2.0, plot.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tickLabel(y, ys.decimals)));
    }
    painter.drawText(QRectF(plot.left(), size.height() - metrics.height() - 2, plot.width(), metrics.height()),
                     Qt::AlignHCenter, QString::fromStdString(v.xAxisTitle));
    // The y title is drawn in a frame moved to the left margin at the plot's vertical centre and
    // turned by -90 degrees, so it reads bottom to top. restore undoes the transform before
    // anything else is drawn.
    painter.save();
    painter.translate(metrics.ascent() - 1, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -metrics.ascent(), plot.height(), metrics.height()), Qt::AlignCenter,
                     QString::fromStdString(v.yAxisTitle));
    painter.restore();

    // Clipping to the frame cuts off the fit line and any point that falls outside the view's
    // ranges.
    painter.save();
    painter.setClipRect(plot);
    // The dotted red line from lineFrom to lineTo is drawn only when the view says there is one.
    if (v.hasLine) {
        QPen dotted(QColor(200, 0, 0), 1.5, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawLine(QPointF(xOf(v.lineFrom.airmass), yOf(v.lineFrom.value)),
                         QPointF(xOf(v.lineTo.airmass), yOf(v.lineTo.value)));
    }
    painter.setPen(QPen(QColor(0, 60, 160), 1.0));
    painter.setBrush(QColor(0, 90, 200));
    // Points are filled circles with a 3-pixel radius, drawn after the line so they lie on top of
    // it.
    for (const FitPoint& p : v.points) painter.drawEllipse(QPointF(xOf(p.airmass), yOf(p.value)), 3.0, 3.0);
    painter.restore();
}

TSkyDipFit::TSkyDipFit(QWidget* parent)
    : QDialog(parent), details_(new QTextEdit(this)), dateTime_(new QLabel(this)), status_(new QLabel(this)),
      linCorr_(new QLabel(this)), chi_(new QLabel(this)), channel_(new QLabel(this)), plot_(new TFitPlot(this)) {
    keepInsideScreen(this);
    setWindowTitle(QStringLiteral("Sky Tipping Fit"));
    setObjectName(QStringLiteral("SkyDipFit"));
    details_->setObjectName(QStringLiteral("TipDetails"));
    details_->setReadOnly(true);
    // The details box is at least as wide as its sample line plus 30 pixels.
    details_->setMinimumWidth(details_->fontMetrics().horizontalAdvance(QStringLiteral("00.000 GHz (lcp): 0.000000   SUCCESS")) + 30);
    dateTime_->setObjectName(QStringLiteral("DateTimeText"));
    status_->setObjectName(QStringLiteral("StatusText"));
    linCorr_->setObjectName(QStringLiteral("LinCorrText"));
    chi_->setObjectName(QStringLiteral("ChiText"));
    channel_->setObjectName(QStringLiteral("ChannelText"));

    auto* facts = new QFormLayout;
    facts->addRow(tr("Channel:"), channel_);
    facts->addRow(tr("Date / Time:"), dateTime_);
    facts->addRow(tr("Status:"), status_);
    facts->addRow(tr("Lin. Correlation:"), linCorr_);
    facts->addRow(tr("Chi^2:"), chi_);

    auto* close = new QPushButton(tr("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* right = new QVBoxLayout;
    right->addLayout(facts);
    right->addWidget(plot_, 1);
    right->addWidget(close, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(details_);
    layout->addLayout(right, 1);
    resize(900, 480);
}

void TSkyDipFit::showCalibration(const std::vector<std::string>& details, const SkyDipFitView& view) {
    // The old details are cleared first, so each call shows only this calibration, one line per
    // entry.
    details_->clear();
    for (const std::string& line : details) details_->append(QString::fromStdString(line));
    dateTime_->setText(QString::fromStdString(view.dateTimeText));
    status_->setText(QString::fromStdString(view.statusText));
    linCorr_->setText(QString::fromStdString(view.linCorrText));
    chi_->setText(QString::fromStdString(view.chiText));
    channel_->setText(QString::fromStdString(view.channelText));
    plot_->setView(view);
}

} // namespace kalto
