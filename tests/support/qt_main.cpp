#include <gtest/gtest.h>

#include <QApplication>

#include "shell/fonts.h"

// Windows need a QApplication for the whole run; tests run offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    pekorina::installFontSubstitutions();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
