// The program as main() runs it, with a way in for the tests and the
// benchmark: no splash pause, and one action once the window is shown.
//
//   kalvex_probe close          closes the window (a normal end)
//   kalvex_probe throw          throws a standard exception from a handler
//   kalvex_probe throw-unknown  throws something else
//   kalvex_probe shown          prints "shown <ms since process start>" and ends
//   kalvex_probe idle           prints "shown" and waits for the end
//   kalvex_probe throw-in-run   starts a run on the first instrument, throws
//                               from a handler while it runs, prints the
//                               closing question and the report's last line,
//                               and answers No

#include "Application.h"
#include "MainWindow.h"

#include "DeviceManager.h"
#include "DeviceTypes.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from the kernel's start time.
double MsSinceProcessStart()
{
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return -1;
    char buffer[1024] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[read] = '\0';
    // Field 22 (starttime) counts clock ticks since boot; fields after the
    // command name, which may hold blanks, are found from its closing ')'.
    const char* field = std::strrchr(buffer, ')');
    unsigned long long start = 0;
    for (int i = 3; field && i <= 22; ++i) {
        field = std::strchr(field + 1, ' ');
        if (field && i == 22)
            start = std::strtoull(field + 1, nullptr, 10);
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - start * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Answers the closing question with No once it shows, after printing it and
// the last line of the report it is about.
class CloseQuestionAnswer : public QObject
{
public:
    explicit CloseQuestionAnswer(MainWindow& window) : window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && box->text() == "Test report was not saved") {
            const QStringList lines = window.Report().DeveloperText().trimmed().split('\n');
            std::printf("asked: %s\nreport ends: %s\n", qPrintable(box->text()),
                        qPrintable(lines.filter("***").value(0)));
            std::fflush(stdout);
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::No)->click(); });
        }
        return false;
    }

private:
    MainWindow& window;
};

// Starts a run on the first Tavio listed and throws while it runs.
void ThrowDuringARun(MainWindow& window)
{
    auto start = [&window] {
        static bool started = false;
        if (started)
            return;
        for (const DeviceEntry& entry : window.Manager()->Devices()) {
            if (entry.type != DeviceTypes::Tavio)
                continue;
            started = true;
            new CloseQuestionAnswer(window);
            window.StartTest(entry.type, entry.usbPath);
            QTimer::singleShot(300, &window, [] { throw std::runtime_error("probe failure during a run"); });
            return;
        }
    };
    QObject::connect(window.Manager(), &DeviceManager::DeviceEvent, &window, start, Qt::QueuedConnection);
    QTimer::singleShot(0, &window, start);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "close";
    Kalvex::StartOptions options;
    options.splashMs = 0;
    options.onShown = [mode](MainWindow& window) {
        if (mode == "throw")
            throw std::runtime_error("probe failure");
        if (mode == "throw-unknown")
            throw 42;
        if (mode == "throw-in-run")
            return ThrowDuringARun(window);
        if (mode == "shown") {
            std::printf("shown %.1f\n", MsSinceProcessStart());
            std::fflush(stdout);
            QTimer::singleShot(0, &window, &QWidget::close);
        } else if (mode == "idle") {
            std::printf("shown\n");
            std::fflush(stdout);
        } else {
            QTimer::singleShot(0, &window, &QWidget::close);
        }
    };
    return Kalvex::RunApplication(argc, argv, options);
}
