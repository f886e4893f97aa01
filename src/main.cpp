// ペコリナ: breed a racing mouse, raise it through 48 weeks and race it.

#include <QApplication>
#include <QFileInfo>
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
    // The game speaks Japanese whatever the desktop's language, and so do Qt's own dialogs.
    installQtTranslations();

    GameRun run;
    // Files given on the command line (a .prv opened from the file manager), as absolute paths: a
    // second start hands them to the game already running, which may stand in another folder.
    QStringList files;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        files << QFileInfo(a).absoluteFilePath();
    if (const std::optional<int> ended =
            run.start(QCoreApplication::applicationDirPath().toStdString(), {}, files))
        return *ended;
    QTimer::singleShot(0, &run.shell(), [&run, files] { run.shell().openFiles(files); });
    return QApplication::exec();
}
