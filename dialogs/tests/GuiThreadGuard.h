#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>

// Catches widgets touched off the GUI thread and Qt's own reports of
// cross-thread misuse, so that a test fails on them.
//
// Every event that reaches a widget passes QApplication::notify, on whatever
// thread it is sent; a widget's constructor always sends it one (Create), so
// a widget built on a worker is seen there, as is any later event the
// worker's code sends to a widget. Qt's own thread checks are release-build
// warnings ("... different thread", "Dead lock detected ..."), caught with a
// message handler once Install() ran. Take() hands over what was seen.
class GuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace GuiThreadGuard {

void Install();
void Uninstall();
QStringList Take();

} // namespace GuiThreadGuard

// QTEST_MAIN with the guarded application.
#define GUARDED_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        GuardedApplication app(argc, argv);                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
