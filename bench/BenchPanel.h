#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Kalvex {
namespace Bench {

// The operator's window of the virtual bench: plugs and unplugs each virtual
// instrument and mounts a Tavio on a Gantro or takes it off. Every action
// goes through VirtualBus, so tests reach the same actions through its API.
class BenchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BenchPanel(QWidget* parent = nullptr);

public slots:
    void Refresh();

private:
    QLabel* errorLabel;
    QVBoxLayout* rowsLayout;
    QWidget* rows = nullptr;
};

// Shows the panel once per process, when the bench is in use by a GUI
// application with a screen. KALVEX_BENCH_PANEL=0 keeps it hidden, =1 shows
// it even on the offscreen and minimal platforms (which otherwise never get
// it, so headless tests stay headless).
void ShowPanelOnce();

} // namespace Bench
} // namespace Kalvex
