// frmLAST: the mouse retires. It can be registered, kept as the next dam, or both.

#include <QLabel>
#include <QPushButton>

#include "career/career.h"
#include "career/ui/Career.h"
#include "files/homeMadeDam.h"
#include "files/registration.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

class RetirementWindow : public QWidget {
  public:
    explicit RetirementWindow(Game& game) : game_(game) {
        makeLabel(this, "Label1", gothicFont(24), {6, 0})->setText(QStringLiteral("引退です"));
        findChild<QLabel*>(QStringLiteral("Label1"))->adjustSize();

        QFont record = gothicFont(14.25);
        record.setItalic(true);
        races_ = makeLabel(this, "lblRACE", record, {8, 38});
        wins_ = makeLabel(this, "lblWIN", record, {84, 38});

        auto* face = new PixelImage(QStringLiteral(":/pictures/face.png"), this);
        face->setObjectName(QStringLiteral("Image1"));
        face->setGeometry(6, 64, 64, 64);

        // The longest lines wrap beside the face rather than run under the buttons.
        farewell_ = makeLabel(this, "lblMES", gothicFont(15.75, true), {74, 64});
        farewell_->setWordWrap(true);
        farewell_->setAttribute(Qt::WA_TranslucentBackground);
        setFarewell(QStringLiteral("お世話になりまくったチュウ"));

        const QFont buttons = gothicFont(24);
        auto button = [&](const char* name, const char* caption, int top) {
            auto* b = new QPushButton(QString::fromUtf8(caption), this);
            b->setObjectName(QString::fromLatin1(name));
            b->setFont(buttons);
            b->setGeometry(180, top, 132, 42);
            return b;
        };
        connect(button("comPATH", "おわる", 2), &QPushButton::clicked, this, [this] { finish(); });
        connect(button("comTR", "登録する", 46), &QPushButton::clicked, this, [this] {
            const WriteResult r = writeRegistrationFile(game_.state);
            showMessage(game_.shell, QString::fromStdString(r.message));
        });
        connect(button("comIN", "繁殖入り", 90), &QPushButton::clicked, this, [this] {
            const WriteResult r = writeHomeMadeDam(game_.state);
            showMessage(game_.shell, QString::fromStdString(r.message));
        });
    }

    void show(const RetirementView& v) {
        races_->setText(QString::fromStdString(v.races));
        races_->adjustSize();
        wins_->setText(QString::fromStdString(v.wins));
        wins_->adjustSize();
        setFarewell(QString::fromStdString(v.farewell));
    }

  private:
    void setFarewell(const QString& text) {
        farewell_->setText(text);
        farewell_->setFixedWidth(104);
        farewell_->adjustSize();
    }

    void finish() {
        resetGame(game_);
        game_.shell->close(Win::LAST);
    }

    Game& game_;
    QLabel* races_;
    QLabel* wins_;
    QLabel* farewell_;
};

const bool registered = registerWindow(
    Win::LAST, {[](Game& game) -> QWidget* { return new RetirementWindow(game); }, {}});

}  // namespace

void retire(Game& game) {
    Shell& shell = *game.shell;
    shell.close(Win::MAIN);
    shell.close(Win::RACE);
    // The week is already over: the results window's own week end must not run a second time.
    shell.close(Win::KEKA, false);
    game.state.musicTrack = "last";
    game.playTrack();
    shell.open<RetirementWindow>(Win::LAST)->show(retirementView(game.state));
}

}  // namespace pekorina::ui
