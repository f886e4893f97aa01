#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "shell/Game.h"
#include "shell/InputRules.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {
constexpr int kPageHeight = 30;
}

SireCatalogue::SireCatalogue(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::TT);
    const int w = client.width();
    const int h = (client.height() - kPageHeight) / (kSiresPerPage + 2);

    page_ = newLabel(this);
    page_->setObjectName(QStringLiteral("lblPAGE"));
    page_->setGeometry(0, 0, w, kPageHeight);
    page_->setAlignment(Qt::AlignCenter);
    page_->setFont(fixedGothicFont(12, true));
    page_->setFrameShape(QFrame::Box);
    page_->setLineWidth(1);
    QPalette p = page_->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    page_->setPalette(p);
    page_->setAutoFillBackground(true);

    for (int i = 0; i < kSiresPerPage; ++i) {
        const QByteArray name = QStringLiteral("comTT(%1)").arg(i).toLatin1();
        QPushButton* b =
            makeButton(this, name.constData(), QString(), QRect(0, kPageHeight + i * h, w, h));
        sires_[static_cast<std::size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, b, i] {
            if (b->text().isEmpty()) return;
            evaluateMating(game_, i);
            game_.shell->close(Win::TT);
        });
    }
    const int bottom = kPageHeight + kSiresPerPage * h;
    auto* previous = makeButton(this, "comBF", QStringLiteral("≪"), QRect(0, bottom, w / 2, h));
    auto* next = makeButton(this, "comNX", QStringLiteral("≫"), QRect(w / 2, bottom, w - w / 2, h));
    // A player leafing through the catalogue clicks fast: a double click turns two pages.
    repeatOnDoubleClick(previous);
    repeatOnDoubleClick(next);
    auto* over = makeButton(this, "comEX", QStringLiteral("やりなおす"),
                            QRect(0, bottom + h, w, client.height() - bottom - h));

    connect(previous, &QPushButton::clicked, this, [this] {
        previousSirePage(game_.state);
        showSirePage(game_);
    });
    connect(next, &QPushButton::clicked, this, [this] {
        nextSirePage(game_.state);
        showSirePage(game_);
    });
    connect(over, &QPushButton::clicked, this, [this] {
        if (auto* dam = game_.shell->find<DamWindow>(Win::mKETO)) dam->setChoiceEnabled(true);
        game_.shell->close(Win::KETO);
        drawRandomDam(game_);
        game_.shell->close(Win::TT);
    });
}

void SireCatalogue::showPage() {
    const int page = game_.state.sirePage;
    page_->setText(QString::fromStdString(sirePageCaption(page)));
    for (int i = 0; i < kSiresPerPage; ++i) {
        const int row = sireRowOf(page, i);
        QString name;
        if (row >= 0 && row < kSireCount)
            name = QString::fromUtf8(sireCatalogue[static_cast<std::size_t>(row)].sireName);
        // A button caption would take "&" for an access key.
        sires_[static_cast<std::size_t>(i)]->setText(name.replace(u'&', QStringLiteral("&&")));
    }
}

WindowPlugin sireCatalogueWindow() {
    return {[](Game& game) -> QWidget* { return new SireCatalogue(game); }, {}};
}

}  // namespace pekorina::ui
