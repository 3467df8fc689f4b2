/*
 * Provides a filter bar, a result table and Report and Trend tabs over the run history read
 * through a HistoryReader. Every request to the reader returns a question number, kept per kind
 * (runs, record, names, trend). Each answer handler drops any answer whose number is not the
 * latest of its kind, and raises answered. A search lists runs; when all listed runs share one
 * serial number, the names of its measurements are asked, and the chosen or wanted name leads to a
 * trend question. Clicking a row asks for that run's report. Settled compares answered with the
 * newest question, and Answered is emitted once each chain ends.
 */
#include "HistoryWindow.h"

#include "TrendChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Kalvex::History;

namespace {

const QStringList Families{"Tavio", "Gantro", "Dialto", "Lumeno", "Rolvo"};
const QStringList Outcomes{"PASS", "FAIL", "ABORT"};

} // namespace

HistoryWindow::HistoryWindow(const QString& location, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , reader(location)
    , serial(new QLineEdit)
    , family(new QComboBox)
    , outcome(new QComboBox)
    , fromEnabled(new QCheckBox)
    , from(new QDateEdit(QDate::currentDate().addMonths(-1)))
    , toEnabled(new QCheckBox)
    , to(new QDateEdit(QDate::currentDate()))
    , table(new QTableView)
    , model(new QStandardItemModel(this))
    , status(new QLabel)
    , tabs(new QTabWidget)
    , report(new QPlainTextEdit)
    , measurement(new QComboBox)
    , chart(new TrendChart)
{
    setObjectName("historyWindow");
    serial->setObjectName("historySerial");
    serial->setClearButtonEnabled(true);
    // The empty first entry means "all"; Retranslate gives it its text, and Search treats index 0
    // as no filter.
    family->addItem(QString());
    family->addItems(Families);
    outcome->addItem(QString());
    outcome->addItems(Outcomes);
    // The dates stay disabled until their check box is ticked, and Search applies a date only when
    // the box is checked.
    for (QDateEdit* date : {from, to}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat("yyyy-MM-dd");
        date->setEnabled(false);
    }
    connect(fromEnabled, &QCheckBox::toggled, from, &QWidget::setEnabled);
    connect(toEnabled, &QCheckBox::toggled, to, &QWidget::setEnabled);

    auto* filters = new QHBoxLayout;
    auto* search = new QPushButton;
    search->setObjectName("historySearch");
    search->setDefault(true);
    // The serial field is the first widget in the bar, and the stretch on index 0 gives it the
    // spare width.
    for (QWidget* widget : std::initializer_list<QWidget*>{serial, family, outcome, fromEnabled, from, toEnabled, to, search})
        filters->addWidget(widget);
    filters->setStretch(0, 1);

    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    report->setReadOnly(true);
    report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report->setObjectName("historyReport");

    auto* trendPage = new QWidget;
    auto* trendLayout = new QVBoxLayout(trendPage);
    measurement->setObjectName("historyMeasurement");
    trendLayout->addWidget(measurement);
    trendLayout->addWidget(chart, 1);
    tabs->addTab(report, QString());
    tabs->addTab(trendPage, QString());

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table);
    splitter->addWidget(tabs);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    connect(search, &QPushButton::clicked, this, &HistoryWindow::Search);
    connect(serial, &QLineEdit::returnPressed, this, &HistoryWindow::Search);
    // Both activation and a click open the row. When both fire, two record questions are asked,
    // and only the later one's answer is shown.
    connect(table, &QTableView::activated, this, [this](const QModelIndex& index) { OpenRun(index.row()); });
    connect(table, &QTableView::clicked, this, [this](const QModelIndex& index) { OpenRun(index.row()); });
    connect(measurement, &QComboBox::textActivated, this, &HistoryWindow::ShowTrend);

    connect(&reader, &HistoryReader::RunsAnswered, this,
            [this](int question, const std::vector<RunSummary>& runs, const QString& error) {
                // Answers to superseded searches are dropped, so a slow old search cannot
                // overwrite a newer list.
                if (question != runsQuestion)
                    return;
                answered = question;
                listed = runs;
                model->removeRows(0, model->rowCount());
                for (const RunSummary& run : runs) {
                    QList<QStandardItem*> row;
                    for (const QString& text : {QLocale().toString(run.started.toLocalTime(), QLocale::ShortFormat),
                                                run.family, run.serial, run.outcome, run.suite, run.station})
                        row << new QStandardItem(text);
                    // Outcomes other than PASS are coloured: FAIL red, anything else (such as
                    // ABORT) amber.
                    if (run.outcome != "PASS")
                        row[3]->setForeground(run.outcome == "FAIL" ? QColor(190, 20, 20) : QColor(150, 100, 0));
                    model->appendRow(row);
                }
                table->resizeColumnsToContents();
                // A reader error replaces the run count in the status line. The rows that did
                // arrive are still listed.
                status->setText(error.isEmpty() ? tr("%n run(s)", nullptr, int(runs.size())) : error);
                // One instrument listed: its measurements can be plotted.
                const QString one = ListedSerial();
                measurement->clear();
                // With mixed serials or no runs there is nothing to plot, so the chart shows a
                // hint and no names question is asked.
                if (one.isEmpty())
                    chart->ShowHint(tr("Choose one instrument (its serial number) to see a trend."));
                else
                    namesQuestion = reader.AskMeasurementNames(one);
                emit Answered();
            });
    connect(&reader, &HistoryReader::RecordAnswered, this,
            [this](int question, const std::optional<RunRecord>& record, const QString& error) {
                if (question != recordQuestion)
                    return;
                answered = std::max(answered, question);
                report->setPlainText(record ? record->report : error);
                tabs->setCurrentIndex(0);
                emit Answered();
            });
    connect(&reader, &HistoryReader::MeasurementNamesAnswered, this,
            [this](int question, const QStringList& names, const QString& error) {
                if (question != namesQuestion)
                    return;
                answered = std::max(answered, question);
                measurement->clear();
                measurement->addItems(names);
                // The wanted name is taken and cleared at once, so it applies only to the first
                // names answer after ShowInstrument.
                const QString wanted = std::exchange(wantedMeasurement, QString());
                if (names.isEmpty()) {
                    chart->ShowHint(error.isEmpty() ? tr("No measurements recorded for this instrument.") : error);
                    // Without names no trend question follows, so this is the end of the chain.
                    // Otherwise Answered comes from the trend answer.
                    emit Answered(); // no trend follows
                } else {
                    // A wanted name that is missing from the list falls back to the first name.
                    ShowTrend(names.contains(wanted) ? wanted : names.first());
                }
            });
    connect(&reader, &HistoryReader::TrendAnswered, this,
            [this](int question, const std::vector<TrendPoint>& points, const QString& error) {
                if (question != trendQuestion)
                    return;
                answered = std::max(answered, question);
                if (!error.isEmpty())
                    chart->ShowHint(error);
                else
                    chart->Show(tr("%1 of %2").arg(measurement->currentText(), ListedSerial()), points);
                emit Answered();
            });

    Retranslate();
    resize(980, 700);
}

void HistoryWindow::Retranslate()
{
    setWindowTitle(tr("History"));
    serial->setPlaceholderText(tr("Serial number"));
    family->setItemText(0, tr("All families"));
    outcome->setItemText(0, tr("All outcomes"));
    fromEnabled->setText(tr("From"));
    toEnabled->setText(tr("To"));
    // The search button is not kept as a member; it is found here by the object name set in the
    // constructor.
    findChild<QPushButton*>("historySearch")->setText(tr("Search"));
    model->setHorizontalHeaderLabels({tr("Started"), tr("Family"), tr("Serial number"), tr("Outcome"), tr("Suite"),
                                      tr("Station")});
    tabs->setTabText(0, tr("Report"));
    tabs->setTabText(1, tr("Trend"));
}

void HistoryWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void HistoryWindow::Search()
{
    RunFilter filter;
    filter.serial = serial->text().trimmed();
    // Index 0 is the "all" entry, so it sends no family or outcome filter.
    filter.family = family->currentIndex() > 0 ? family->currentText() : QString();
    filter.outcome = outcome->currentIndex() > 0 ? outcome->currentText() : QString();
    if (fromEnabled->isChecked())
        filter.from = from->date();
    if (toEnabled->isChecked())
        filter.to = to->date();
    filter.limit = 5000; // the newest; a longer list helps no one in a window
    status->setText(tr("Searching..."));
    // The status keeps "Searching..." until the runs answer replaces it with a count or an error.
    runsQuestion = reader.AskRuns(filter);
}

void HistoryWindow::ShowInstrument(const QString& serialNumber, const QString& trend)
{
    // Stored for the names answer, which picks this measurement if the instrument has it.
    wantedMeasurement = trend;
    serial->setText(serialNumber);
    family->setCurrentIndex(0);
    outcome->setCurrentIndex(0);
    fromEnabled->setChecked(false);
    toEnabled->setChecked(false);
    Search();
}

void HistoryWindow::ShowFamily(const QString& familyName)
{
    serial->clear();
    // An unknown family name makes findText return -1, which is clamped to 0, meaning all
    // families.
    family->setCurrentIndex(std::max(0, family->findText(familyName)));
    outcome->setCurrentIndex(0);
    fromEnabled->setChecked(false);
    toEnabled->setChecked(false);
    Search();
}

bool HistoryWindow::Settled() const
{
    // Questions are numbered in the order asked, and an older answer is
    // ignored: the newest question answered means nothing is awaited, but
    // the names of an instrument lead to a trend still to be asked.
    const int newest = std::max({runsQuestion, recordQuestion, trendQuestion, namesQuestion});
    // For example, when the names answer 4 arrives, its handler calls ShowTrend and asks trend
    // question 5 before returning. answered is then 4 against a newest of 5, so the window is not
    // settled until the trend answer comes.
    return answered == newest;
}

void HistoryWindow::OpenRun(int row)
{
    // Guards against rows outside the stored list, which is the source of each run's id.
    if (row < 0 || row >= int(listed.size()))
        return;
    table->selectRow(row);
    recordQuestion = reader.AskRecord(listed[size_t(row)].id);
}

void HistoryWindow::ShowTrend(const QString& name)
{
    const QString one = ListedSerial();
    if (one.isEmpty() || name.isEmpty())
        return;
    // The combo box is set only when it differs, for calls made from outside the combo box.
    if (measurement->currentText() != name)
        measurement->setCurrentText(name);
    tabs->setCurrentIndex(1);
    trendQuestion = reader.AskTrend(one, name);
}

QString HistoryWindow::ListedSerial() const
{
    // Returns the common serial only when every listed run has the same one; an empty or mixed
    // list gives an empty string.
    if (listed.empty())
        return QString();
    const QString first = listed.front().serial;
    for (const RunSummary& run : listed) {
        if (run.serial != first)
            return QString();
    }
    return first;
}

int HistoryWindow::ListedRuns() const
{
    // Counts the table's rows, which the runs answer refills in step with listed.
    return model->rowCount();
}

QString HistoryWindow::Status() const
{
    return status->text();
}

QString HistoryWindow::TrendMeasurement() const
{
    return measurement->currentText();
}

QString HistoryWindow::OpenReport() const
{
    return report->toPlainText();
}
