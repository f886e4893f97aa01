/*
 * Shows one page of the sire catalogue as a column of buttons, with page turning and a way to
 * start over beneath. Clicks go to the breeding flow, and refresh rebuilds the captions from the
 * page number in the game state. The buttons are created once and reused for every page, so a
 * click passes on just the button's index and not a sire.
 */
#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/breedingActs.h"
#include "flow/windows.h"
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
    // The height below the page caption is shared by the sire buttons and two more rows: the page
    // buttons and the start-over button. The division rounds down, and the last button absorbs the
    // remainder.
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
        // The byte array must stay alive through the makeButton call, which receives only a
        // pointer into it.
        const QByteArray name = QStringLiteral("comTT(%1)").arg(i).toLatin1();
        QPushButton* b =
            makeButton(this, name.constData(), QString(), QRect(0, kPageHeight + i * h, w, h));
        sires_[static_cast<std::size_t>(i)] = b;
        // The index is captured by value, as the loop variable is gone when the click arrives.
        connect(b, &QPushButton::clicked, this, [this, i] { game_.breeding().pickSire(i); });
    }
    const int bottom = kPageHeight + kSiresPerPage * h;
    auto* previous = makeButton(this, "comBF", QStringLiteral("≪"), QRect(0, bottom, w / 2, h));
    // The right half takes the odd pixel: a width of 201 splits into 100 and 101.
    auto* next = makeButton(this, "comNX", QStringLiteral("≫"), QRect(w / 2, bottom, w - w / 2, h));
    // A player leafing through the catalogue clicks fast: a double click turns two pages.
    repeatOnDoubleClick(previous);
    repeatOnDoubleClick(next);
    auto* over = makeButton(this, "comEX", QStringLiteral("やりなおす"),
                            QRect(0, bottom + h, w, client.height() - bottom - h));

    // The handlers keep a reference to the flow itself, so it must outlive this window's buttons.
    BreedingActs& flow = game_.breeding();
    connect(previous, &QPushButton::clicked, this, [&flow] { flow.previousPage(); });
    connect(next, &QPushButton::clicked, this, [&flow] { flow.nextPage(); });
    connect(over, &QPushButton::clicked, this, [&flow] { flow.startOver(); });
}

void SireCatalogue::refresh() {
    const int page = game_.state.sirePage;
    page_->setText(QString::fromStdString(sirePageCaption(page)));
    for (int i = 0; i < kSiresPerPage; ++i) {
        // The name starts empty so that a button without a sire on this page loses the caption of
        // the page before.
        QString name;
        if (sireOnButton(page, i))
            name = QString::fromUtf8(
                sireCatalogue[static_cast<std::size_t>(sireRowOf(page, i))].sireName);
        // A button caption would take "&" for an access key.
        sires_[static_cast<std::size_t>(i)]->setText(name.replace(u'&', QStringLiteral("&&")));
    }
}

WindowFactory sireCatalogueWindow() {
    return [](Game& game) -> QWidget* { return new SireCatalogue(game); };
}

}  // namespace pekorina::ui
