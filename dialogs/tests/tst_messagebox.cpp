// Message boxes answered from a worker, and the picture button.

#include "OmBitmapButton.h"
#include "OmMessageBox.h"
#include "RunController.h"
#include "TestThread.h"
#include "UserPrompter.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// The message box currently on screen, if any.
OmMessageBox* OpenBox()
{
    // Returns the first top-level OmMessageBox that is visible; hidden boxes are skipped, and
    // nullptr comes back when none is on screen.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<OmMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Returns the first of the box's buttons that has the given role, or nullptr when none has it.
QAbstractButton* ButtonWithRole(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == role)
            return b;
    }
    return nullptr;
}

// Runs a prompter call on a worker thread, as a test step does.
class AskingWorker : public QThread
{
public:
    explicit AskingWorker(std::function<int()> ask) : ask(std::move(ask)) {}
    // Stays -1 until run() stores the prompter's result. It is atomic because the worker writes it
    // and the test thread reads it.
    std::atomic<int> answer{-1};

protected:
    void run() override { answer = ask(); }

private:
    std::function<int()> ask;
};

} // namespace

// Each test drives real message boxes and checks the value that comes back to the caller, whether
// that caller is the test itself, a worker thread or a running instrument test.
class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Deletes every visible box, so a test that failed with a box open leaves none for the next
    // one. The loop ends because a deleted box is no longer found.
    void cleanup()
    {
        while (OmMessageBox* box = OpenBox())
            delete box;
    }

    // kind picks ShowOk or ShowQuestion. A role of -1 means the box is deleted without any button
    // being clicked, and the sheet must then report 0.
    void sheetAnswers_data()
    {
        QTest::addColumn<int>("kind"); // 0 ok, 1 question
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok confirmed") << 0 << int(QMessageBox::AcceptRole) << 0x400;
        QTest::newRow("question, first button") << 1 << int(QMessageBox::YesRole) << 0x4000;
        QTest::newRow("question, second button") << 1 << int(QMessageBox::NoRole) << 0x10000;
        QTest::newRow("box gone without a click") << 1 << -1 << 0;
    }

    // The sheet is given a semaphore, and the test expects one release on it once the box is gone.
    // The title must land in the box's text and the message in its informative text.
    void sheetAnswers()
    {
        QFETCH(int, kind);
        QFETCH(int, role);
        QFETCH(int, expected);
        QSemaphore gone(0);
        OmMessageBoxSheet sheet(&gone);
        if (kind == 0)
            sheet.ShowOk(nullptr, "Title", "Text");
        else
            sheet.ShowQuestion(nullptr, "Title", "Text", "Place it", "Cancel the test");
        // A QPointer, so the test sees the box become null once it is deleted.
        QPointer<QMessageBox> box = sheet.Box();
        QVERIFY(box);
        QCOMPARE(box->text(), QString("Title"));
        QCOMPARE(box->informativeText(), QString("Text"));
        if (role < 0) {
            delete box;
        } else {
            QAbstractButton* button = ButtonWithRole(box, QMessageBox::ButtonRole(role));
            QVERIFY(button);
            button->click();
        }
        // The QTRY macros keep processing events while they poll, here for up to 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(gone.available(), 1, 5000);
        QCOMPARE(sheet.Result(), expected);
        QVERIFY(!sheet.Box());
    }

    // The prompter is called from a worker thread while no window is active. The box must still
    // appear, parented to the widget passed in, with the Yes-role button as its default.
    void questionFromAWorkerFallsBackToTheMainWindow()
    {
        // No window is active (the person switched to another program):
        // the box must still appear, on the main window.
        QWidget mainWindow;
        QVERIFY(!QApplication::activeWindow());
        // The worker blocks inside ShowQuestion until a button is clicked. Its result is stored in
        // answer.
        AskingWorker worker([&] {
            return Kalvex::CurrentUserPrompter()->ShowQuestion(&mainWindow, "Repeat?", "Again?", "Yes please", "No");
        });
        worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(OpenBox() != nullptr, 5000);
        OmMessageBox* box = OpenBox();
        QCOMPARE(box->parentWidget(), &mainWindow);
        QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), ButtonWithRole(box, QMessageBox::YesRole));
        ButtonWithRole(box, QMessageBox::YesRole)->click();
        // Polling isFinished keeps events flowing; wait() then joins the thread before its answer
        // is read.
        QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 5000);
        worker.wait();
        QCOMPARE(worker.answer.load(), 0x4000);
    }

    // Starts the Dialto run with an empty device path and expects a "No Dialto connected" box. The
    // run must not finish until that box is confirmed.
    void missingDeviceRunEndsAfterTheBoxIsConfirmed()
    {
        QWidget mainWindow;
        RunController runs(&mainWindow);
        QString user;
        connect(&runs, &RunController::log, this, [&](const QString& u, const QString&) { user += u; });
        QSignalSpy finished(&runs, &RunController::finished);
        runs.SetupTestThread(&TestThread::StartTestDialto, QString());

        QTRY_VERIFY_WITH_TIMEOUT(OpenBox() != nullptr, 10000);
        QCOMPARE(OpenBox()->text(), QString("No Dialto connected"));
        QVERIFY(finished.isEmpty()); // the worker waits for the person
        // Kept as a QPointer so the test can see the box being destroyed after OK is clicked.
        QPointer<OmMessageBox> shown = OpenBox();
        OpenBox()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 5000);

        // The run may have closed while the box went away.
        QVERIFY2(!finished.isEmpty() || finished.wait(10000), qPrintable(user));
        QCOMPARE(finished.first().at(0).value<Kalvex::TestExitStatus>(), Kalvex::Failed);
        QCOMPARE(finished.first().at(1).toString(), QString("No Dialto instrument found"));
        QVERIFY(user.contains("Tip:\nPlease disconnect the instrument"));
        QVERIFY(user.endsWith("\n*** FAIL ***\n"));
    }

    // Walks the button's pictures through enter, press, release, a drag out, leave, a right click
    // and being disabled. It counts clicked signals along the way.
    void bitmapButtonPictures()
    {
        QWidget window;
        OmBitmapButton button(&window, "StartButton");
        button.setGeometry(10, 10, 40, 30);
        window.show();
        QSignalSpy clicked(&button, &OmBitmapButton::clicked);
        using P = OmBitmapButton::Picture;

        // Local, window and global positions; the local point (5, 5) lies inside the 40×30 button.
        QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(button.Shown(), P::Over);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button.Shown(), P::Down);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button.Shown(), P::Over);
        QCOMPARE(clicked.size(), 1);

        // Pressed inside, dragged out and released there: no click.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // A move with the left button still held, to local x = 100, which is outside the 40-pixel
        // width. The button must fall back to its Up picture.
        QMouseEvent dragOut(QEvent::MouseMove, QPointF(100, 5), QPointF(110, 15), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &dragOut);
        QCOMPARE(button.Shown(), P::Up);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 5));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(button.Shown(), P::Up);
        QCOMPARE(clicked.size(), 1);

        // A right click never clicks.
        QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.size(), 1);

        // Once disabled, the button keeps its Disabled picture through enter events and left
        // clicks, and emits nothing.
        button.setEnabled(false);
        QCOMPARE(button.Shown(), P::Disabled);
        QApplication::sendEvent(&button, &enter);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button.Shown(), P::Disabled);
        QCOMPARE(clicked.size(), 1);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "tst_messagebox.moc"
