// ペコリナ: breed a racing mouse, raise it through 48 weeks and race it.

#include <QApplication>
#include <QStyleFactory>

#include "audio/Cues.h"
#include "audio/MidiControl.h"
#include "audio/Music.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

int main(int argc, char** argv) {
    using namespace pekorina;
    installFontSubstitutions();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(gothicFont());

    ClockRandom random;
    auto midi = makeFluidMidiControl(kDefaultSoundFont);
    auto cues = makeQtCuePlayer();
    Game game;
    Music music(game.state, *midi);
    game.random = &random;
    game.music = &music;
    game.cues = cues.get();
    Shell shell(game);
    game.shell = &shell;

    shell.startUp(QCoreApplication::applicationDirPath().toStdString());
    shell.show();
    return QApplication::exec();
}
