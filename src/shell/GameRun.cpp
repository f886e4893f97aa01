#include "shell/GameRun.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

GameRun::GameRun() : sound_(makeDeviceSound(game_.state)) {
    game_.random = &random_;
    game_.sound = sound_.get();
    shell_ = std::make_unique<Shell>(game_);
    game_.shell = shell_.get();
    registerWindows(*shell_);
}

// The windows go before the sound they may still call.
GameRun::~GameRun() {
    shell_.reset();
}

void GameRun::start(const std::string& exeDir, const std::string& bookDir) {
    shell_->startUp(exeDir, bookDir);
    shell_->show();
}

}  // namespace pekorina
