// ペコリナ: breed a racing mouse, raise it through 48 weeks and race it.

#include <QApplication>
#include <QStyleFactory>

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
    if (const std::optional<int> ended =
            run.start(QCoreApplication::applicationDirPath().toStdString(), {},
                      QCoreApplication::arguments().mid(1)))
        return *ended;
    return QApplication::exec();
}
