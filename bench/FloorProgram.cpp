// The floor for the start-up figures: the least a Qt Widgets program with a main window
// and a tray icon costs. Started with :silent it stays in the tray, as Quillmere does.

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QPixmap picture(22, 22);
    picture.fill(Qt::darkCyan);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("Floor"));
    tray.show();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(400, 300);
    if (!(argc > 1 && std::strcmp(argv[1], ":silent") == 0))
        window.show();
    return app.exec();
}
