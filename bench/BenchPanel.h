#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace Kalvex {
namespace Bench {

struct VirtualInstrument;

// The operator's window of the virtual bench: plugs and unplugs each virtual
// instrument and mounts a Tavio on a Gantro or takes it off, switches every
// family's automatic operator at once, and shows under each instrument the
// controls its family registered. Every action goes through VirtualBus or
// the simulated instruments, so tests reach the same through their API. The
// instruments scroll, so that a full bench fits a small screen.
class BenchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BenchPanel(QWidget* parent = nullptr);
    ~BenchPanel() override;

    // Parts of the bench that simulate an instrument add their own controls
    // under every instrument of a type (from any thread, typically a static
    // initialiser). Panels already shown pick them up at once.
    using ControlsFactory = std::function<QWidget*(const VirtualInstrument& instrument, QWidget* parent)>;
    static void RegisterControls(int deviceType, ControlsFactory factory);

public slots:
    void Refresh();

    QSize sizeHint() const override;

private:
    QLabel* errorLabel;
    QCheckBox* automaticOperator;
    QScrollArea* scroll;
    QVBoxLayout* rowsLayout;
    QWidget* rows = nullptr;
};

// Shows the panel once per process, when the bench is in use by a GUI
// application with a screen. KALVEX_BENCH_PANEL=0 keeps it hidden, =1 shows
// it even on the offscreen and minimal platforms (which otherwise never get
// it, so headless tests stay headless). It first loads the bench's instrument
// modules beside the program (libKalvexBench<Name>.so), so that their
// controls are there.
void ShowPanelOnce();

} // namespace Bench
} // namespace Kalvex
