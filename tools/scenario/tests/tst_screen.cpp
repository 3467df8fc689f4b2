// What the player reads and presses: a message box shown as a sheet inside
// another dialog is answered on its own, never through the dialog under it.

#include "Screen.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Kalvex::Scenario;

class ScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void aSheetIsADialogOfItsOwn_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("pressedOnTheSheet");
        QTest::newRow("ok") << "ok" << true;
        QTest::newRow("button OK") << "OK" << true;
        QTest::newRow("the dialog's own button") << "Continue" << false;
    }

    void aSheetIsADialogOfItsOwn()
    {
        QFETCH(QString, answer);
        QFETCH(bool, pressedOnTheSheet);
        QDialog emission;
        auto* layout = new QVBoxLayout(&emission);
        layout->addWidget(new QLabel("Hang the Dialto on the patch"));
        auto* proceed = new QPushButton("Continue");
        layout->addWidget(proceed);
        emission.show();
        auto* sheet = new QMessageBox(QMessageBox::NoIcon, "Wrong position", "Turn your Dialto dial to the down position.",
                                      QMessageBox::Ok, &emission);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();

        const QList<QDialog*> dialogs = Screen::VisibleDialogs();
        QVERIFY(dialogs.contains(&emission));
        QCOMPARE(dialogs.last(), static_cast<QDialog*>(sheet));
        QVERIFY(!Screen::TextOf(&emission).contains("Wrong position"));
        QVERIFY(Screen::TextOf(&emission).contains("Continue"));
        QVERIFY(Screen::TextOf(sheet).contains("Wrong position"));
        QVERIFY(!Screen::TextOf(sheet).contains("Continue"));

        // A rule that matched the sheet's text acts on the sheet.
        const bool pressed = Screen::PressAnswer(sheet, answer) || Screen::PressButton(sheet, answer);
        QCOMPARE(pressed, pressedOnTheSheet);
        QCOMPARE(sheet->isVisible(), !pressedOnTheSheet);
        // The dialog under it never answers for the sheet.
        QVERIFY(!Screen::PressButton(&emission, "OK"));
    }
};

QTEST_MAIN(ScreenTest)
#include "tst_screen.moc"
