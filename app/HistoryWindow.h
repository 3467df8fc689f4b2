#pragma once

#include "HistoryReader.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;
class QTabWidget;
class TrendChart;

// The history of runs: filtered by serial number, family, outcome and date,
// newest first; a run opens as its report; for one instrument, a trend of a
// measurement over time with its limit. Everything is read through a
// HistoryReader, so the window never waits for the store.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryWindow(const QString& location, QWidget* parent = nullptr);

    // Shows the runs of one instrument (from a tile's context menu) and the
    // trend of measurement, or of its first one when it has no such.
    void ShowInstrument(const QString& serial, const QString& measurement = QString());
    // Shows the runs of every instrument of a family.
    void ShowFamily(const QString& family);
    // No answer of the store is awaited: what was asked is shown.
    bool Settled() const;

    // What the window shows, for tests and pictures.
    int ListedRuns() const;
    QString Status() const;
    TrendChart* Trend() const { return chart; }
    QString TrendMeasurement() const;
    QString OpenReport() const;

public slots:
    void Search();
    // Opens the listed run in that row as its report.
    void OpenRun(int row);
    // The trend of this measurement for the instrument whose runs are listed.
    void ShowTrend(const QString& measurement);

signals:
    // A list, a report or a trend has arrived (or failed): for tests.
    void Answered();

private:
    void Retranslate();
    void changeEvent(QEvent* event) override;
    QString ListedSerial() const;

    Kalvex::History::HistoryReader reader;
    QLineEdit* serial;
    QComboBox* family;
    QComboBox* outcome;
    QCheckBox* fromEnabled;
    QDateEdit* from;
    QCheckBox* toEnabled;
    QDateEdit* to;
    QTableView* table;
    QStandardItemModel* model;
    QLabel* status;
    QTabWidget* tabs;
    QPlainTextEdit* report;
    QComboBox* measurement;
    TrendChart* chart;
    std::vector<Kalvex::History::RunSummary> listed;
    int runsQuestion = 0;
    int recordQuestion = 0;
    int trendQuestion = 0;
    int namesQuestion = 0;
    int answered = 0; // the newest question answered
    QString wantedMeasurement; // the trend to show once the names arrive
};
