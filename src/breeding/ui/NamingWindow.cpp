/*
 * Builds the window where the player types the foal's name, and hands the text to the breeding
 * flow. OK! and Enter both end in testName, and the flow's answer decides what follows: without an
 * answer, or with an accepted name, the window does nothing more itself. A refusal is explained in
 * a message box, after which the name box may be emptied. The third control abandons the name and
 * goes back to the mating.
 */
#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/breedingActs.h"
#include "flow/windows.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {
constexpr int kPicture = 32;
constexpr int kCautionHeight = 14;
constexpr int kAnimationMs = 100;
}  // namespace

NamingWindow::NamingWindow(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::NAME);
    const int w = client.width();

    (new RunningMouse(this, {0, 0}))->run(kAnimationMs);
    QLabel* heading = newLabel(this, QStringLiteral("名前を付けて下さい"));
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setGeometry(kPicture + 4, 0, w - kPicture - 4, kPicture);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setFont(gothicFont(12, true));

    QLabel* caution = newLabel(this, QStringLiteral("注意！　アルファベットを使わないで下さい"));
    caution->setObjectName(QStringLiteral("Label2"));
    caution->setGeometry(0, kPicture + 1, w, kCautionHeight);
    caution->setAlignment(Qt::AlignCenter);
    caution->setFont(fixedGothicFont(8));

    // The name box and both buttons share the rest of the window, in a large bold face.
    const int top = kPicture + 1 + kCautionHeight;
    // The last button takes the rounding remainder: with a client height of 150, top is 47 and h
    // is 34, so the bottom button gets 35.
    const int h = (client.height() - top) / 3;
    const QFont large = gothicFont(12, true);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtNAME"));
    name_->setGeometry(0, top, w, h);
    name_->setFont(large);
    auto* ok = makeButton(this, "comOK", QStringLiteral("OK!"), QRect(0, top + h, w, h));
    auto* back = makeButton(this, "comCL", QStringLiteral("配合からやり直す"),
                            QRect(0, top + 2 * h, w, client.height() - top - 2 * h));
    ok->setFont(large);
    back->setFont(large);

    connect(ok, &QPushButton::clicked, this, [this] { testName(); });
    // Enter after typing the name is the same as OK!.
    connect(name_, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(back, &QPushButton::clicked, this, [this] { game_.breeding().backToMating(); });
}

// An empty result and an accepted name both leave nothing to report, so only a refusal gets past
// the first check.
void NamingWindow::testName() {
    const std::optional<NameCheck> tested = game_.breeding().nameFoal(name_->text().toStdString());
    if (!tested || tested->verdict == NameVerdict::Accepted) return;
    const NameCheck& check = *tested;
    QString message = QString::fromUtf8(check.message);
    // Which characters are refused, so the player knows what to change.
    if (!check.refused.empty()) {
        message += QStringLiteral("\n使えない文字：");
        for (const std::string& c : check.refused)
            message += QStringLiteral("「%1」").arg(QString::fromStdString(c));
    } else if (check.verdict == NameVerdict::Unusable) {
        // Reached only when no single character was refused, so the player still learns why the
        // name fails.
        message += QStringLiteral("\n「.」や「..」だけの名前は付けられません");
    }
    // The message box does not block, so this window may be gone when the player dismisses it.
    // QPointer then turns null, and the callback, which copies the clear flag, touches nothing
    // destroyed.
    QPointer<QLineEdit> box = name_;
    showMessage(game_.shell, message, [box, clear = check.clearText] {
        if (clear && box) box->clear();
    });
}

WindowFactory namingWindow() {
    return [](Game& game) -> QWidget* { return new NamingWindow(game); };
}

}  // namespace pekorina::ui
