#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "shell/fonts.h"

// Windows need a QApplication for the whole run; tests run offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    pekorina::installFontSubstitutions();
    // The game's remembered settings go to a scratch folder of this process, never the user's nor
    // another test process's (QStandardPaths' test mode would share one folder between them all).
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("pekorina-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("pekorina-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
