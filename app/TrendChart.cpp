/*
 * Draws one measurement's history into a single QChart. Show clears it through ShowHint, then
 * builds the line of values, a red scatter of failed runs, and the shaded band and dashed lines of
 * the newest limits. It finishes with one date axis and one value axis that every series shares.
 * The value range covers all values and limit ends plus a margin, and the time range is padded at
 * both ends. pointCount holds the count of the current drawing, zero after a hint.
 */
#include "TrendChart.h"

#include <QAreaSeries>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using Kalvex::History::TrendPoint;

TrendChart::TrendChart(QWidget* parent)
    : QChartView(parent)
    , chart(new QChart)
{
    setRenderHint(QPainter::Antialiasing);
    chart->legend()->setAlignment(Qt::AlignBottom);
    setChart(chart);
    setMinimumSize(480, 280);
}

void TrendChart::ShowHint(const QString& text)
{
    // Every series and axis goes, so the title alone remains and Show always builds from an empty
    // chart.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle(text);
    pointCount = 0;
}

void TrendChart::Show(const QString& title, const std::vector<TrendPoint>& points)
{
    ShowHint(title);
    if (points.empty())
        return;
    pointCount = int(points.size());

    auto* values = new QLineSeries;
    values->setName(tr("Value"));
    values->setPointsVisible(true);
    auto* failed = new QScatterSeries;
    failed->setName(tr("Failed run"));
    failed->setColor(QColor(200, 30, 30));
    failed->setMarkerSize(11);
    // Both bounds start at the first value, which exists because the list was checked to be
    // non-empty.
    double lowest = points.front().measurement.value, highest = lowest;
    std::optional<double> low, high;
    for (const TrendPoint& point : points) {
        const qreal x = qreal(point.started.toMSecsSinceEpoch());
        const double y = point.measurement.value;
        values->append(x, y);
        // A run whose outcome is "FAIL" is marked even when this one measurement passed.
        if (!point.measurement.passed || point.outcome == "FAIL")
            failed->append(x, y);
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // The limit of the newest run is the one the band shows: limits of
        // a check change rarely, and then the newest counts.
        low = point.measurement.low;
        high = point.measurement.high;
    }
    // Limit ends widen the range, so their lines and the band stay inside the plot.
    if (low) {
        lowest = std::min(lowest, *low);
        highest = std::max(highest, *low);
    }
    if (high) {
        lowest = std::min(lowest, *high);
        highest = std::max(highest, *high);
    }
    // Values 4 to 6 give a margin of 0.2 and a range of 3.8 to 6.2. Values all at 50 give a margin
    // of 5 (45 to 55), and values all at 0 give 0.1 (-0.1 to 0.1).
    const double margin = highest > lowest ? (highest - lowest) * 0.1 : std::max(std::abs(highest) * 0.1, 0.1);
    const double bottom = lowest - margin, top = highest + margin;
    // A little room before the first run and after the last, so that their
    // marks are not cut in half by the plot's edge.
    const qreal oldest = qreal(points.front().started.toMSecsSinceEpoch());
    const qreal newest = qreal(points.back().started.toMSecsSinceEpoch());
    // The padding is at least 12 hours in milliseconds. Runs spread over 100 days get 3 days on
    // each side, and a single run gets 12 hours on each side.
    const qreal room = std::max((newest - oldest) * 0.03, 12 * 3600000.0);
    const qreal first = oldest - room;
    const qreal right = newest + room;

    // The band inside the limit, shaded; an open end reaches the plot's edge.
    if (low || high) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        // A missing end is drawn at top or bottom, so the shading runs to the plot's edge on that
        // side.
        for (qreal x : {first, right}) {
            upper->append(x, high.value_or(top));
            lower->append(x, low.value_or(bottom));
        }
        auto* band = new QAreaSeries(upper, lower);
        band->setName(tr("Within the limit"));
        band->setColor(QColor(60, 170, 90, 45));
        band->setBorderColor(Qt::transparent);
        chart->addSeries(band);
    }
    // Each end that is present gets its own dashed line across the padded time range; an absent
    // end is skipped.
    for (const auto& [end, name] : {std::pair{low, tr("Low limit")}, std::pair{high, tr("High limit")}}) {
        if (!end)
            continue;
        auto* line = new QLineSeries;
        line->setName(name);
        line->setPen(QPen(QColor(40, 120, 60), 1.5, Qt::DashLine));
        line->append(first, *end);
        line->append(right, *end);
        chart->addSeries(line);
    }
    chart->addSeries(values);
    chart->addSeries(failed);

    auto* time = new QDateTimeAxis;
    // Runs all within one year show day and month; runs spanning years show month and year.
    time->setFormat(points.back().started.date().year() == points.front().started.date().year() ? "d MMM" : "MMM yyyy");
    time->setTitleText(tr("Date"));
    time->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first)), QDateTime::fromMSecsSinceEpoch(qint64(right)));
    auto* value = new QValueAxis;
    value->setRange(bottom, top);
    // Rounding to nice tick values may widen the range beyond bottom and top.
    value->applyNiceNumbers();
    const QString unit = points.back().measurement.unit;
    // The unit comes from the newest point only.
    value->setTitleText(unit.isEmpty() ? tr("Value") : unit);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(value, Qt::AlignLeft);
    // Axes are added after all series, so this loop attaches every series, band and limit lines
    // included, to both axes.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(time);
        series->attachAxis(value);
    }
}
