#include "Application.h"

#include "Installation.h"
#include "Languages.h"
#include "MainWindow.h"
#include "PictureCache.h"
#include "Version.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <memory>

namespace Kalvex {

namespace {

void ReportCrash(const char* what)
{
    if (what) {
        std::printf("%s\n", QString("Sorry, '%1' crashed with an exception: %2")
                                .arg("Kalvex", QString::fromLocal8Bit(what))
                                .toLocal8Bit()
                                .constData());
    } else {
        std::printf("Sorry, '%s' crashed with an unknown exception\n", "Kalvex");
    }
    std::fflush(stdout);
}

// Qt cannot carry an exception through its event loop; one thrown by a
// handler is reported here. Once the main window exists it stops the run and
// closes in order (a run's worker must end before the window goes, and an
// unsaved report is offered for saving); before that the program ends.
class KalvexApplication : public QApplication
{
public:
    using QApplication::QApplication;

    std::function<void(const QString&)> unexpectedError;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ReportCrash(e.what());
            Handle(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ReportCrash(nullptr);
            Handle(QStringLiteral("unknown exception"));
        }
        return false;
    }

private:
    void Handle(const QString& what)
    {
        if (unexpectedError)
            unexpectedError(what);
        else
            QCoreApplication::exit(0);
    }
};

} // namespace

int RunApplication(int argc, char* argv[], const StartOptions& options)
{
    auto app = std::make_unique<KalvexApplication>(argc, argv);
    QCoreApplication::setOrganizationName("Ombrix");
    QCoreApplication::setOrganizationDomain("ombrix.com");
    QCoreApplication::setApplicationName("Kalvex");
    QCoreApplication::setApplicationVersion(ApplicationVersion());
    try {
        // Pictures, translations and help pages are found relative to the
        // current folder: beside the program, or installed in share/kalvex.
        QDir::setCurrent(Installation::DataDirectory());
        // The window's pictures decode while the splash shows; a family's
        // once its instrument is listed.
        MainWindow::PreloadSharedPictures();
        QTranslator translator;
        Languages::SelectAtStartup(translator);
        QApplication::setWindowIcon(QIcon(PictureCache::Picture("ApplicationIcon.png")));

        const QPixmap picture = PictureCache::Picture("About.png");
        auto* splash = new QSplashScreen(picture);
        splash->showMessage(ApplicationVersion(), Qt::AlignLeft | Qt::AlignBottom, Qt::white);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();

        // The splash stands while the event loop runs, so it keeps painting.
        std::unique_ptr<MainWindow> window;
        QTimer::singleShot(options.splashMs, app.get(), [&app, &window, splash, &options] {
            window = std::make_unique<MainWindow>();
            app->unexpectedError = [&window](const QString& what) { window->UnexpectedError(what); };
            window->show();
            splash->finish(window.get());
            if (options.onShown)
                options.onShown(*window);
        });
        QObject::connect(app.get(), &QApplication::lastWindowClosed, app.get(), &QCoreApplication::quit);
        app->exec();
        app->unexpectedError = nullptr;
        window.reset();
    } catch (const std::exception& e) {
        ReportCrash(e.what());
    } catch (...) {
        ReportCrash(nullptr);
    }
    app.reset();
    return 0;
}

} // namespace Kalvex
