#include "shell/GameRun.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "shell/Game.h"
#include "shell/Shell.h"

namespace pekorina {

QTranslator* installQtTranslations() {
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(qt)) {
        delete qt;
        return nullptr;
    }
    return qt;
}

GameRun::GameRun() : game_(std::make_unique<Game>()), sound_(makeDeviceSound(game_->state)) {
    game_->random = &random_;
    game_->sound = sound_.get();
    shell_ = std::make_unique<Shell>(*game_);
    game_->shell = shell_.get();
    registerWindows(*shell_);
}

// The windows go before the sound they may still call.
GameRun::~GameRun() {
    shell_.reset();
}

std::optional<int> GameRun::start(const std::string& exeDir, const std::string& bookDir,
                                  const QStringList& commandLine) {
    switch (shell_->startUp(exeDir, bookDir, commandLine)) {
        case StartUp::Running:
            shell_->show();
            // Files given on the command line (a .prv opened from the file manager) go to the
            // stud book once the main window is up.
            QTimer::singleShot(0, shell_.get(),
                               [this, commandLine] { shell_->openFiles(commandLine); });
            return std::nullopt;
        case StartUp::HandedOver:
            return 0;
        case StartUp::NotAnswered:
            // The box is the only window; its OK ends the run with its own status.
            QApplication::setQuitOnLastWindowClosed(false);
            return std::nullopt;
    }
    return 0;
}

}  // namespace pekorina
