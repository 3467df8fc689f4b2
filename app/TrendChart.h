#pragma once

#include "HistoryStore.h"

#include <QChartView>

class QChart;

// One measurement of one instrument over time: the values joined by a line,
// the limit's ends as dashed lines with the band between them shaded, and
// the values of failed runs marked, so that a drift shows before it fails.
class TrendChart : public QChartView
{
    Q_OBJECT

public:
    explicit TrendChart(QWidget* parent = nullptr);

    // Draws the points (oldest first); an empty list shows the hint text.
    void Show(const QString& title, const std::vector<Kalvex::History::TrendPoint>& points);
    void ShowHint(const QString& text);

    int PointCount() const { return pointCount; }

private:
    QChart* chart;
    int pointCount = 0;
};
