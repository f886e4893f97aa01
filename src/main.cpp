// ペコリナ: breed a racing mouse, raise it through 48 weeks and race it.

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "shell/GameRun.h"
#include "shell/fonts.h"

int main(int argc, char** argv) {
    using namespace pekorina;
    installFontSubstitutions();
    QApplication app(argc, argv);
    // Where the remembered settings live: ~/.config/pekorina/pekorina.conf on Linux.
    QCoreApplication::setOrganizationName(QStringLiteral("pekorina"));
    QCoreApplication::setApplicationName(QStringLiteral("pekorina"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(gothicFont());

    GameRun run;
    run.start(QCoreApplication::applicationDirPath().toStdString());
    // Files given on the command line (a .prv opened from the file manager) go to the stud book
    // once the main window is up.
    const QStringList files = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, &run.shell(), [&run, files] { run.shell().openFiles(files); });
    return QApplication::exec();
}
