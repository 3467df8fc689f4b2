/*
 * The operator's window onto the virtual bus. It shows one row for each instrument: its name, its
 * state, a plug button and, where the instrument can sit on a Gantro, a choice of table; below the
 * row come any widgets that instrument modules register for its type. Refresh throws the rows away
 * and builds them again; it runs queued after each VirtualBus::Changed and after each
 * RegisterControls. The registered factories and the open panels are kept in one shared Extensions
 * object guarded by its mutex. ShowPanelOnce opens the one panel of the process.
 */
#include "BenchPanel.h"

#include "DeviceTypes.h"
#include "HandsSwitch.h"
#include "InstrumentActions.h"
#include "VirtualBus.h"

#include "BenchLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>


namespace Kalvex {
namespace Bench {

namespace {

// What instrument modules added to the panel, and the panels to tell.
struct Extensions
{
    std::mutex mutex; //!< Guards every member.
    // Factories by device type, called for each row in the order they were registered.
    std::map<int, std::vector<BenchPanel::ControlsFactory>> controls;
    // QPointer reads null once its panel is destroyed, so RefreshPanels skips panels that are
    // already gone.
    std::vector<QPointer<BenchPanel>> panels;

    // Called with the mutex held. The queued call lets Refresh run later, when it can take the
    // same mutex itself; a direct call would deadlock on the std::mutex.
    void RefreshPanels()
    {
        for (const QPointer<BenchPanel>& panel : panels) {
            if (panel)
                QMetaObject::invokeMethod(panel, "Refresh", Qt::QueuedConnection);
        }
    }
};

// A function-local static, built on first use from whichever thread asks first.
Extensions& TheExtensions()
{
    static Extensions extensions;
    return extensions;
}

// The serial number the instrument itself gives, where its family simulates
// it (a Tavio makes an instrument number of "TAV-0001"), else the bus's.
QString SerialOf(const VirtualInstrument& instrument)
{
    // Falls back to the bus's serial when no family owns the id or the family does not simulate
    // that instrument.
    const auto family = InstrumentActionsFor(instrument.id);
    const auto simulated = family ? family->Instrument(instrument.id) : nullptr;
    return simulated ? simulated->SerialText() : instrument.serial;
}

} // namespace

// Callable from any thread; the open panels rebuild later, through their queued Refresh.
void BenchPanel::RegisterControls(int deviceType, ControlsFactory factory)
{
    Extensions& extensions = TheExtensions();
    std::lock_guard<std::mutex> lock(extensions.mutex);
    extensions.controls[deviceType].push_back(std::move(factory));
    extensions.RefreshPanels();
}

BenchPanel::BenchPanel(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Kalvex virtual bench"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("You are the operator: plug the virtual instruments in and out, "
                                "and mount a Tavio on a Gantro or take it off."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    automaticOperator = new QCheckBox(tr("Automatic operator: answer the prompts and handle every instrument"), this);
    automaticOperator->setObjectName("automaticOperator");
    automaticOperator->setToolTip(tr("Also switched on by KALVEX_BENCH_OPERATOR=1."));
    // clicked fires only for the user's clicks, not for setChecked, so mirroring AllHands below
    // does not echo back into the families.
    connect(automaticOperator, &QCheckBox::clicked, this, [](bool on) {
        for (const auto& family : RegisteredInstrumentActions())
            family->SetAutomaticOperator(on);
    });
    connect(&AllHands::Instance(), &AllHands::EnabledChanged, this,
            [this] { automaticOperator->setChecked(AllHands::Instance().Enabled()); }, Qt::QueuedConnection);
    automaticOperator->setChecked(AllHands::Instance().Enabled());
    layout->addWidget(automaticOperator);
    errorLabel = new QLabel(this);
    errorLabel->setObjectName("configurationError");
    errorLabel->setWordWrap(true);
    errorLabel->setStyleSheet("color: #b00020");
    layout->addWidget(errorLabel);
    auto* content = new QWidget;
    rowsLayout = new QVBoxLayout(content);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays last; Refresh inserts rows at index 0 above it, which keeps the rows at
    // the top.
    rowsLayout->addStretch(1);
    scroll = new QScrollArea(this);
    scroll->setObjectName("instruments");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // Queued even on the GUI thread: a click must not delete its own button.
    connect(&VirtualBus::Instance(), &VirtualBus::Changed, this, &BenchPanel::Refresh,
            Qt::QueuedConnection);
    {
        Extensions& extensions = TheExtensions();
        std::lock_guard<std::mutex> lock(extensions.mutex);
        // The panel is registered only after its widgets exist, because a queued Refresh from
        // RegisterControls may arrive at any point after this.
        extensions.panels.emplace_back(this);
    }
    Refresh();
}

// Under the lock, removes this panel and any entry whose panel is already gone.
BenchPanel::~BenchPanel()
{
    Extensions& extensions = TheExtensions();
    std::lock_guard<std::mutex> lock(extensions.mutex);
    extensions.panels.erase(std::remove_if(extensions.panels.begin(), extensions.panels.end(),
                                           [this](const QPointer<BenchPanel>& p) { return !p || p == this; }),
                            extensions.panels.end());
}

void BenchPanel::Refresh()
{
    VirtualBus& bus = VirtualBus::Instance();
    const QString error = bus.ConfigurationError();
    errorLabel->setText(error);
    errorLabel->setVisible(!error.isEmpty());

    // A copy, so the factories run without holding the lock.
    std::map<int, std::vector<ControlsFactory>> controls;
    {
        Extensions& extensions = TheExtensions();
        std::lock_guard<std::mutex> lock(extensions.mutex);
        controls = extensions.controls;
    }

    // Refresh always runs queued, never inside a handler of these rows.
    delete rows;
    rows = new QWidget(scroll->widget());
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::vector<VirtualInstrument> instruments = bus.Instruments();
    if (instruments.empty())
        grid->addWidget(new QLabel(tr("No virtual instrument on the bench."), rows), 0, 0);

    int row = 0;
    for (const VirtualInstrument& instrument : instruments) {
        const QString id = instrument.id;
        auto* name = new QLabel(tr("%1 %2 (%3)", "type, serial number, bench name")
                                    .arg(DeviceTypeName(unsigned(instrument.deviceType)),
                                         SerialOf(instrument), id),
                                rows);
        name->setObjectName("name:" + id);
        // An instrument that is connected but not present shows as "table unplugged".
        QString state;
        if (instrument.present)
            state = tr("connected");
        else if (!instrument.connected)
            state = tr("unplugged");
        else
            state = tr("table unplugged");
        auto* stateLabel = new QLabel(state, rows);
        stateLabel->setObjectName("state:" + id);

        auto* plug = new QPushButton(instrument.connected ? tr("Unplug") : tr("Plug in"), rows);
        plug->setObjectName("plug:" + id);
        // Captured when the row is built; the bus change that a click causes triggers a Refresh,
        // which builds the button again with the new label.
        const bool connected = instrument.connected;
        connect(plug, &QPushButton::clicked, this, [id, connected] {
            if (connected)
                VirtualBus::Instance().Unplug(id);
            else
                VirtualBus::Instance().Plug(id);
        });
        grid->addWidget(name, row, 0);
        grid->addWidget(stateLabel, row, 1);
        grid->addWidget(plug, row, 2);

        if (CanSitOnGantro(instrument.deviceType)) {
            auto* table = new QComboBox(rows);
            table->setObjectName("table:" + id);
            // Empty data stands for "on the computer", and an empty gantroId dismounts.
            table->addItem(tr("on the computer"), QString());
            for (const VirtualInstrument& gantro : instruments) {
                if (gantro.deviceType == DeviceTypes::Gantro)
                    table->addItem(tr("on Gantro %1").arg(SerialOf(gantro)), gantro.id);
            }
            // findData gives -1 when the table is not one of the Gantros listed, and max turns
            // that into the first item, "on the computer".
            table->setCurrentIndex(std::max(0, table->findData(instrument.table)));
            connect(table, QOverload<int>::of(&QComboBox::activated), this, [this, id, table](int index) {
                const QString gantroId = table->itemData(index).toString();
                QString problem;
                if (gantroId.isEmpty())
                    VirtualBus::Instance().Dismount(id);
                else if (!VirtualBus::Instance().Mount(id, gantroId, &problem)) {
                    // The message stays until the next Refresh puts the bus's ConfigurationError
                    // back into the label.
                    errorLabel->setText(problem);
                    errorLabel->show();
                }
            });
            grid->addWidget(table, row, 3);
        }
        ++row;
        // Each widget a factory returns takes a full-width row of its own below the instrument; a
        // null result adds nothing.
        for (const ControlsFactory& factory : controls[instrument.deviceType]) {
            if (QWidget* widget = factory(instrument, rows))
                grid->addWidget(widget, row++, 0, 1, -1);
        }
    }
    rowsLayout->insertWidget(0, rows);
}

QSize BenchPanel::sizeHint() const
{
    // As wide as the rows want, as high as the screen allows: the rows scroll.
    QSize wanted = QWidget::sizeHint();
    wanted.setWidth(std::max(wanted.width(), scroll->widget()->sizeHint().width() + 40));
    // 40 and 160 are allowances for the margins and for the widgets above the scroll area; the
    // result never exceeds the screen's available size while the panel has a screen.
    wanted.setHeight(std::max(wanted.height(), scroll->widget()->sizeHint().height() + 160));
    const QScreen* where = screen();
    return where ? wanted.boundedTo(where->availableSize()) : wanted;
}

void ShowPanelOnce()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Widgets need a QApplication and its thread; from any other thread the call does nothing.
    if (!application || QThread::currentThread() != application->thread())
        return;
    const QByteArray wish = qgetenv("KALVEX_BENCH_PANEL");
    const QString platform = QGuiApplication::platformName();
    // KALVEX_BENCH_PANEL=0 never shows the panel and =1 always does; otherwise it is not shown on
    // the offscreen or minimal platforms.
    if (wish == "0" || (wish != "1" && (platform == "offscreen" || platform == "minimal")))
        return;
    // Not guarded by a lock; only the application thread gets this far.
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    LoadInstrumentModules();
    // Has no parent, so it is deleted at aboutToQuit; the QPointer turns that delete into a no-op
    // if the panel is already gone.
    QPointer<BenchPanel> panel = new BenchPanel;
    // The main window's closing still ends the program.
    panel->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(application, &QCoreApplication::aboutToQuit, [panel] { delete panel; });
    panel->show();
}

} // namespace Bench
} // namespace Kalvex
