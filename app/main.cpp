#include "BootstrapWindow.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Ombrix");
    QCoreApplication::setOrganizationDomain("ombrix.com");
    QCoreApplication::setApplicationName("Kalvex");
    try {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        BootstrapWindow window;
        window.show();
        app.exec();
    } catch (const std::exception& e) {
        std::printf("%s\n", QString("Sorry, '%1' crashed with an exception: %2")
                                .arg("Kalvex", QString::fromUtf8(e.what())).toLocal8Bit().constData());
    } catch (...) {
        std::printf("Sorry, '%s' crashed with an unknown exception\n", "Kalvex");
    }
    return 0;
}
