// The device row on its own: the choice after list changes, mouse choice and
// double click, the context menu, the tool tips, the size.

#include "AppTestSupport.h"
#include "DeviceListWidget.h"
#include "DeviceManager.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <memory>

class DeviceListTest : public QObject
{
    Q_OBJECT

private:
    // Built fresh in init and dropped in cleanup, so each test starts with a manager that holds no
    // devices.
    std::unique_ptr<DeviceManager> manager;
    std::unique_ptr<QScrollArea> area;
    // Not owned here: setWidget hands the list to the scroll area, and resetting area in cleanup
    // deletes it.
    DeviceListWidget* list = nullptr;

    // Each call asks the manager for one more artificial device by slot name, through the
    // meta-object system; the list hears of it through the DeviceEvent connection made in init.
    void Add(int count)
    {
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(manager.get(), "AddArtificialDevice");
    }

    // The tests read the choice and the currentIndexChanged signal right after this call, so the
    // list is expected to settle its current index while it paints, not when a device is added.
    void Paint() { list->repaint(); }

    // The point is in the list's own coordinates, so scrolling the area does not move it; index 0
    // gives (48, 48) and index 2 gives (2 * ItemWidth + 48, 48).
    QPoint TileCenter(int index) const { return QPoint(index * DeviceListWidget::ItemWidth + 48, 48); }

private slots:
    void initTestCase()
    {
        // Set before init builds any DeviceManager, so every test's manager sees it.
        qputenv("KALVEX_BENCH_LIBRARY", "none");
    }

    void init()
    {
        manager = std::make_unique<DeviceManager>();
        area = std::make_unique<QScrollArea>();
        list = new DeviceListWidget(manager.get());
        // Without this connection the list would never learn of devices added or removed through
        // the manager.
        connect(manager.get(), &DeviceManager::DeviceEvent, list, &DeviceListWidget::DeviceEvent);
        area->setWidget(list);
        // The area is three tiles wide plus 20 in height, so a row of more than three tiles has to
        // scroll, as scrollingKeepsTheChoice needs with five.
        area->resize(3 * DeviceListWidget::ItemWidth, DeviceListWidget::ItemHeight + 20);
        area->show();
        // The clicks and repaints below need a shown, exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    }

    void cleanup()
    {
        // The area goes first and takes the list with it, so the list that was built on the
        // manager never outlives it.
        area.reset();
        manager.reset();
    }

    void emptyListHasNoChoice()
    {
        QSignalSpy changed(list, &DeviceListWidget::currentIndexChanged);
        Paint();
        QCOMPARE(list->CurrentIndex(), -1);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toInt(), -1);
        // Even with no devices the hint keeps three tiles of width; with one device it shrinks to
        // one tile, as the next test checks.
        QCOMPARE(list->sizeHint(), QSize(3 * DeviceListWidget::ItemWidth, DeviceListWidget::ItemHeight));
    }

    void firstInstrumentIsChosen()
    {
        Add(1);
        Paint();
        QCOMPARE(list->CurrentIndex(), 0);
        QCOMPARE(list->sizeHint(), QSize(DeviceListWidget::ItemWidth, DeviceListWidget::ItemHeight));
    }

    void choiceAfterChanges_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("expected");
        // Three devices, tile 2 clicked, one removed: index 2 no longer exists and the choice
        // lands on 1.
        QTest::newRow("removing the chosen last moves to the new last") << 3 << 2 << 1 << 1;
        QTest::newRow("removing another keeps the choice") << 3 << 0 << 1 << 0;
        QTest::newRow("removing all clears the choice") << 2 << 1 << 2 << -1;
        // The click at index 2 with two devices is taken as it stands (CurrentIndex reads 2 at
        // once), and only the next paint pulls it back to the last tile, 1.
        QTest::newRow("a click past the last tile chooses the last") << 2 << 2 << 0 << 1;
    }

    void choiceAfterChanges()
    {
        QFETCH(int, devices);
        QFETCH(int, clicked);
        QFETCH(int, removed);
        QFETCH(int, expected);
        // Four tiles wide, so the center of tile 2 lies inside the list even when only two devices
        // are shown.
        list->setMinimumWidth(4 * DeviceListWidget::ItemWidth);
        Add(devices);
        Paint();
        QTest::mouseClick(list, Qt::LeftButton, {}, TileCenter(clicked));
        QCOMPARE(list->CurrentIndex(), clicked);
        for (int i = 0; i < removed; ++i)
            QMetaObject::invokeMethod(manager.get(), "RemoveArtificialDevice");
        // Made after the removals and before the paint, so it records only what the paint emits.
        QSignalSpy changed(list, &DeviceListWidget::currentIndexChanged);
        Paint();
        QCOMPARE(list->CurrentIndex(), expected);
        // When the choice stays where it was clicked, the signal need not come, and last() on an
        // empty spy would be invalid, so the value is checked only when the choice moved.
        if (expected != clicked)
            QCOMPARE(changed.last().at(0).toInt(), expected);
    }

    void choiceFollowsItsInstrument()
    {
        Add(3);
        Paint();
        QTest::mouseClick(list, Qt::LeftButton, {}, TileCenter(1));
        // The list is emptied and found again, as after every run.
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(manager.get(), "RemoveArtificialDevice");
        Paint();
        QCOMPARE(list->CurrentIndex(), -1);
        Add(3);
        QSignalSpy changed(list, &DeviceListWidget::currentIndexChanged);
        Paint();
        // The choice went to -1 while the list was empty, yet it comes back to tile 1, so the list
        // keeps more about the chosen device than its index.
        QCOMPARE(list->CurrentIndex(), 1);
        QCOMPARE(changed.last().at(0).toInt(), 1);
    }

    void scrollingKeepsTheChoice()
    {
        Add(5);
        Paint();
        // Scrolled to the end, the view shows the last three of five tiles, which puts tile 3 in
        // sight for the click.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QTest::mouseClick(list, Qt::LeftButton, {}, TileCenter(3));
        QCOMPARE(list->CurrentIndex(), 3);
        area->horizontalScrollBar()->setValue(0);
        Paint();
        QCOMPARE(list->CurrentIndex(), 3);
    }

    void mouseButtons()
    {
        Add(3);
        Paint();
        QSignalSpy doubleClicks(list, &DeviceListWidget::DoubleClick);
        QTest::mouseClick(list, Qt::MiddleButton, {}, TileCenter(0));
        // The middle click leaves the choice at 2, the last tile, which the first paint chose.
        QCOMPARE(list->CurrentIndex(), 2);
        QTest::mouseDClick(list, Qt::RightButton, {}, TileCenter(0));
        // A right double click emits no DoubleClick.
        QVERIFY(doubleClicks.isEmpty());
        QTest::mouseDClick(list, Qt::LeftButton, {}, TileCenter(1));
        QCOMPARE(list->CurrentIndex(), 1);
        QCOMPARE(doubleClicks.size(), 1);
    }

    void contextMenuOffersEnabledCommands()
    {
        Add(3);
        Paint();
        QAction start("Start");
        QAction disabled("Disabled");
        disabled.setEnabled(false);
        QAction hidden("Hidden");
        hidden.setVisible(false);
        list->addActions({&start, &disabled, &hidden});

        QStringList offered;
        // The menu is read from a timer because offered is compared right after the invocation
        // returns, so the menu runs its own event loop while open; the timer collects its entries
        // and closes it.
        QTimer::singleShot(50, this, [&offered] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    offered << action->text();
                menu->close();
            }
        });
        QMetaObject::invokeMethod(list, "customContextMenuRequested", Q_ARG(QPoint, TileCenter(0)));
        QCOMPARE(list->CurrentIndex(), 0);
        // The disabled action and the hidden action are both left out.
        QCOMPARE(offered, QStringList{"Start"});

        // Nothing enabled: the tile is still chosen, no menu opens.
        start.setEnabled(false);
        QMetaObject::invokeMethod(list, "customContextMenuRequested", Q_ARG(QPoint, TileCenter(1)));
        QCOMPARE(list->CurrentIndex(), 1);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void toolTips_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("expected");
        QTest::newRow("off") << false << QPoint(40, 40) << QString();
        // With tool tips on, each tile's text gives the device and its index on the first line and
        // a path on the second.
        QTest::newRow("first tile") << true << QPoint(40, 40) << QString("Dev 2 #0\n/USB/Ulo_0");
        QTest::newRow("second tile") << true << QPoint(140, 90) << QString("Dev 3 #1\n/USB/Ulo_1");
        // This point is lower in the tile than the first row's point, and it gives no tip.
        QTest::newRow("name area") << true << QPoint(40, 100) << QString();
    }

    void toolTips()
    {
        QFETCH(bool, enabled);
        QFETCH(QPoint, position);
        QFETCH(QString, expected);
        // QToolTip is shared by the whole application, so a tip left over from an earlier row is
        // hidden before this row checks.
        QToolTip::hideText();
        Add(2);
        Paint();
        list->SetEnableToolTip(enabled);
        // A plain move with no button, sent straight to the list with a matching global position.
        QMouseEvent move(QEvent::MouseMove, position, list->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        // An invisible tip counts as empty text, which the rows that expect no tip rely on.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), expected);
    }

    void tilePictures()
    {
        QCOMPARE(DeviceListWidget::TilePicture(1), QString("Images/DL_Tavio2.png"));
        QCOMPARE(DeviceListWidget::TilePicture(2), QString("Images/DL_Tavio2.png"));
        QCOMPARE(DeviceListWidget::TilePicture(4), QString("Images/DL_Gantro2_Tavio2.png"));
        // Types outside 1 to 7 give an empty path.
        QCOMPARE(DeviceListWidget::TilePicture(0), QString());
        QCOMPARE(DeviceListWidget::TilePicture(8), QString());
        // The paths are relative, so they resolve against the current directory, and the test must
        // run from a folder that holds the pictures.
        for (int type = 1; type <= 7; ++type)
            QVERIFY2(QFile::exists(DeviceListWidget::TilePicture(type)), qPrintable(DeviceListWidget::TilePicture(type)));
        QVERIFY(QFile::exists("Images/DL_SelectorMask.png"));
    }
};

QTEST_MAIN(DeviceListTest)
#include "tst_devicelist.moc"
