// frmLAST: the mouse retires. It can be registered, kept as the next dam, or both.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "career/career.h"
#include "career/ui/Career.h"
#include "flow/careerActs.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr int kClientHeight = 134;  // 322 × 162 outer
constexpr int kButtonsLeft = 180;
constexpr QRect kFace{6, 64, 64, 64};

bool isKatakana(QChar c) {
    return (c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF) || c.unicode() == 0x30FC;
}

bool isParticle(QChar c) {
    return QStringLiteral("はにでをも").contains(c);
}

// Japanese runs without spaces, so the farewell may break only where a reader would: after a
// particle (not one that opens the line or is followed by another), before the "チュウ" that
// closes most lines, and after a few leading words. Returns the positions a line may start at.
QList<int> breakPoints(const QString& text) {
    QList<int> at;
    static const QStringList leadingWords = {QStringLiteral("かなり"), QStringLiteral("いい"),
                                             QStringLiteral("もう"), QStringLiteral("強く")};
    for (const QString& w : leadingWords)
        if (text.startsWith(w) && text.size() > w.size()) at << w.size();
    for (int i = 1; i < text.size(); ++i) {
        const bool afterParticle = i >= 2 && isParticle(text[i - 1]) && !isParticle(text[i]);
        const bool katakanaStarts = isKatakana(text[i]) && !isKatakana(text[i - 1]);
        if ((afterParticle || katakanaStarts) && !at.contains(i)) at << i;
    }
    std::sort(at.begin(), at.end());
    return at;
}

// As few lines as fit the width, broken only at the break points; a piece wider than the width
// (none of the game's lines has one) is cut where it must be.
QString wrapFarewell(const QString& text, const QFontMetrics& m, int width) {
    QStringList pieces;
    int from = 0;
    for (int at : breakPoints(text)) {
        pieces << text.mid(from, at - from);
        from = at;
    }
    pieces << text.mid(from);
    QStringList lines;
    QString line;
    for (const QString& piece : pieces) {
        if (line.isEmpty() || m.horizontalAdvance(line + piece) <= width) {
            line += piece;
            continue;
        }
        lines << line;
        line = piece;
    }
    lines << line;
    QStringList fitted;
    for (QString l : lines) {
        while (m.horizontalAdvance(l) > width && l.size() > 1) {
            int n = l.size() - 1;
            while (n > 1 && m.horizontalAdvance(l.left(n)) > width) --n;
            fitted << l.left(n);
            l = l.mid(n);
        }
        fitted << l;
    }
    return fitted.join(QLatin1Char('\n'));
}

class RetirementWindow : public GameWindow {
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
        face->setGeometry(kFace);

        // The longest lines wrap beside the face rather than run under the buttons.
        farewell_ = makeLabel(this, "lblMES", gothicFont(15.75, true), {kFace.right() + 3, 64});
        farewell_->setAttribute(Qt::WA_TranslucentBackground);
        setFarewell(QStringLiteral("お世話になりまくったチュウ"));

        const QFont buttons = gothicFont(24);
        auto button = [&](const char* name, const char* caption, int top) {
            auto* b = new QPushButton(QString::fromUtf8(caption), this);
            b->setObjectName(QString::fromLatin1(name));
            b->setFont(buttons);
            b->setGeometry(kButtonsLeft, top, 132, 42);
            return b;
        };
        connect(button("comPATH", "おわる", 2), &QPushButton::clicked, this,
                [this] { game_.career().finishCareer(); });
        connect(button("comTR", "登録する", 46), &QPushButton::clicked, this, [this] {
            if (const auto r = game_.career().writeRegistration())
                tellFileWritten(game_.shell, *r, game_.state.appDir);
        });
        connect(button("comIN", "繁殖入り", 90), &QPushButton::clicked, this, [this] {
            if (const auto r = game_.career().keepAsDam())
                tellFileWritten(game_.shell, *r, game_.state.appDir);
        });
    }

    void refresh() override {
        const RetirementView v = retirementView(game_.state);
        races_->setText(QString::fromStdString(v.races));
        races_->adjustSize();
        wins_->setText(QString::fromStdString(v.wins));
        wins_->adjustSize();
        setFarewell(QString::fromStdString(v.farewell));
    }

  private:
    // Beside the face, level with its middle, between the face and the buttons.
    void setFarewell(const QString& text) {
        const int width = kButtonsLeft - 1 - farewell_->x();
        farewell_->setText(wrapFarewell(text, farewell_->fontMetrics(), width));
        farewell_->adjustSize();
        const int top = kFace.center().y() + 1 - farewell_->height() / 2;
        farewell_->move(farewell_->x(), std::clamp(top, 40, kClientHeight - farewell_->height()));
    }

    Game& game_;
    QLabel* races_;
    QLabel* wins_;
    QLabel* farewell_;
};

}  // namespace

WindowFactory retirementWindow() {
    return [](Game& game) -> QWidget* { return new RetirementWindow(game); };
}

}  // namespace pekorina::ui
