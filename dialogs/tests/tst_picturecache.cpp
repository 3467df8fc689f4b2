// The picture cache: a picture is decoded once, whether the preload or a
// dialog gets to it first, and comes out as the file on disk; a preload
// takes only the pictures its patterns name.

#include "PictureCache.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class PictureCacheTest : public QObject
{
    Q_OBJECT

private:
    // A folder with Images/<name> of the given sizes, made current.
    static void MakePictures(const QTemporaryDir& dir, const QList<QPair<QString, QSize>>& pictures)
    {
        QVERIFY(QDir(dir.path()).mkdir("Images"));
        for (const auto& [name, size] : pictures) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(QColor(10, 20, 30));
            QVERIFY(image.save(dir.filePath("Images/" + name)));
        }
        QVERIFY(QDir::setCurrent(dir.path()));
    }

private slots:
    void cleanup() { PictureCache::Clear(); }

    void decodedOnceEitherWay_data()
    {
        QTest::addColumn<bool>("preload");
        QTest::newRow("asked before any preload") << false;
        QTest::newRow("after the preload") << true;
    }

    void decodedOnceEitherWay()
    {
        QFETCH(bool, preload);
        QTemporaryDir dir;
        MakePictures(dir, {{"Wide.png", QSize(700, 384)}, {"Small.png", QSize(20, 20)}});
        if (preload) {
            PictureCache::Preload();
            PictureCache::WaitForPreload();
        }
        const QPixmap first = PictureCache::Picture("Wide.png");
        QCOMPARE(first.size(), QSize(700, 384));
        QCOMPARE(first.toImage().pixelColor(5, 5), QColor(10, 20, 30));
        QCOMPARE(PictureCache::Picture("Wide.png").cacheKey(), first.cacheKey());
        QCOMPARE(PictureCache::Picture("Small.png").size(), QSize(20, 20));
        QVERIFY(PictureCache::Picture("Missing.png").isNull());
        QCOMPARE(PictureCache::Scaled("Wide.png", QSize(350, 350)).size(), QSize(350, 192));
        QCOMPARE(PictureCache::Scaled("Wide.png", QSize(350, 350)).cacheKey(),
                 PictureCache::Scaled("Wide.png", QSize(350, 350)).cacheKey());
    }

    // What a preload decoded is what a dialog gets, even after the file on
    // disk changed; what it left out is read from disk when asked for.
    void preloadTakesWhatItsPatternsName_data()
    {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QStringList>("except");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("preloaded");
        const QStringList families{"Ulo*", "Dialto*"};
        QTest::newRow("a family's own") << QStringList{"Ulo*"} << QStringList() << "UloTimer.png" << true;
        QTest::newRow("another family's") << QStringList{"Ulo*"} << QStringList() << "DialtoDial.png" << false;
        QTest::newRow("by its full name") << QStringList{"EmissionMeasure.png"} << QStringList() << "EmissionMeasure.png"
                                          << true;
        QTest::newRow("shared, no family's") << QStringList{"*.png"} << families << "SubWindowBackground.png" << true;
        QTest::newRow("shared, but a family's") << QStringList{"*.png"} << families << "UloTimer.png" << false;
    }

    void preloadTakesWhatItsPatternsName()
    {
        QFETCH(QStringList, patterns);
        QFETCH(QStringList, except);
        QFETCH(QString, name);
        QFETCH(bool, preloaded);
        QTemporaryDir dir;
        MakePictures(dir, {{name, QSize(10, 10)}});
        PictureCache::Preload(patterns, except);
        PictureCache::WaitForPreload();
        QImage changed(QSize(30, 30), QImage::Format_ARGB32);
        changed.fill(Qt::white);
        QVERIFY(changed.save(dir.filePath("Images/" + name)));
        QCOMPARE(PictureCache::Picture(name).size(), preloaded ? QSize(10, 10) : QSize(30, 30));
    }

    // Another folder is another set of pictures, even under the same names.
    void picturesOfAnotherFolderAreOthers()
    {
        QTemporaryDir one;
        MakePictures(one, {{"Same.png", QSize(10, 10)}});
        QCOMPARE(PictureCache::Picture("Same.png").size(), QSize(10, 10));
        QTemporaryDir two;
        MakePictures(two, {{"Same.png", QSize(30, 30)}});
        QCOMPARE(PictureCache::Picture("Same.png").size(), QSize(30, 30));
    }
};

QTEST_MAIN(PictureCacheTest)
#include "tst_picturecache.moc"
