// The About dialog's scrolling, fading lines: their colours and positions
// are numbers, checked as such and on the painted dialog.

#include "AboutDialog.h"

#include <QPixmap>
#include <QTimer>
#include <QtTest>

// Checks the static colour and position functions against fixed numbers, then the timer and
// painting of a shown dialog.
class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    // The band runs from 280 to 350; the expected fades fit a linear 20-pixel ramp, truncated: at
    // 345, three quarters into the lower fade, 112, 121, 134 become 84, 90, 100.
    void lineColor_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QColor>("expected");
        // An invalid QColor marks rows outside the band.
        QTest::newRow("above the band") << 279 << QColor();
        QTest::newRow("top edge, faded") << 280 << QColor(112, 121, 134);
        QTest::newRow("first line after showing") << 295 << QColor(28, 30, 33);
        QTest::newRow("black from 300") << 300 << QColor(Qt::black);
        QTest::newRow("black to 330") << 330 << QColor(Qt::black);
        QTest::newRow("fading in at the bottom") << 345 << QColor(84, 90, 100);
        QTest::newRow("bottom edge") << 350 << QColor(112, 121, 134);
        QTest::newRow("below the band") << 351 << QColor();
    }

    void lineColor()
    {
        QFETCH(int, y);
        QFETCH(QColor, expected);
        QCOMPARE(AboutDialog::LineColor(y), expected);
    }

    void linePositions()
    {
        // Nine lines of 15 pixels: the cycle is trunc(15 * 1.1 * 9) + 70 = 218.
        QCOMPARE(AboutDialog::LineTop(0, 15, 9, 55), 295);
        QCOMPARE(AboutDialog::LineTop(1, 15, 9, 55), 311);
        QCOMPARE(AboutDialog::LineTop(0, 15, 9, 71), 279);
        QCOMPARE(AboutDialog::LineTop(0, 15, 9, 55 + 218), 295);
    }

    void showingStartsThePause()
    {
        AboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Showing resets the counter and arms a single-shot pause before scrolling starts.
        QCOMPARE(dialog.ScrollCounter(), AboutDialog::InitialScroll);
        QVERIFY(dialog.Timer()->isActive());
        QVERIFY(dialog.Timer()->isSingleShot());
        QCOMPARE(dialog.Timer()->interval(), AboutDialog::PauseMs);
        // Read relative to the working directory, so Images/About.png must be found there.
        const QPixmap picture("Images/About.png");
        QVERIFY(!picture.isNull());
        QCOMPARE(dialog.size(), picture.size());
        QCOMPARE(dialog.Lines().size(), 9);
        QVERIFY(dialog.Lines().first().contains("4.1.2.290"));

        // The pause ends: one pixel every 75 ms from then on.
        QMetaObject::invokeMethod(&dialog, "onTimer");
        QVERIFY(!dialog.Timer()->isSingleShot());
        QCOMPARE(dialog.Timer()->interval(), AboutDialog::TickMs);
        // The tick that ends the pause already scrolls one step.
        QCOMPARE(dialog.ScrollCounter(), AboutDialog::InitialScroll + 1);

        // Showing again starts over, with the same lines.
        dialog.hide();
        QVERIFY(!dialog.Timer()->isActive());
        dialog.show();
        // Showing again restores the start; the count of 9 shows the lines are not added twice.
        QCOMPARE(dialog.ScrollCounter(), AboutDialog::InitialScroll);
        QCOMPARE(dialog.Lines().size(), 9);
        QVERIFY(dialog.Timer()->isSingleShot());
    }

    void firstLineIsPaintedNearlyBlack()
    {
        AboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        const int lineHeight = dialog.fontMetrics().height();
        // The darkest pixel of the first line's rows carries the pen colour.
        int darkest = 255 * 3;
        QColor found;
        // Only rows below 300 count, so pixels of the black band cannot win; the table expects
        // (28, 30, 33) at 295.
        for (int y = 295; y < 295 + lineHeight && y < 300; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() + c.green() + c.blue() < darkest) {
                    darkest = c.red() + c.green() + c.blue();
                    found = c;
                }
            }
        }
        QCOMPARE(found, QColor(28, 30, 33));
    }

    void clickCloses()
    {
        AboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Any left click, here at (30, 30), must hide the dialog and stop its timer.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Timer()->isActive());
    }
};

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
