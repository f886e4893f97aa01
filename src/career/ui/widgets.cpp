/*
 * Builds the small pieces the career windows share: a picture widget, labels placed and coloured
 * in code, and a message box. What it creates gets a parent widget, which deletes it at the
 * latest.
 */
#include "career/ui/widgets.h"

#include <QMessageBox>
#include <QPainter>

#include "shell/Game.h"
#include "shell/Shell.h"

namespace pekorina::ui::career {

PixelPicture::PixelPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), pixmap_(resource) {}

void PixelPicture::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) return;
    QPainter painter(this);
    // Without the smooth transform hint the painter scales by nearest pixel, which keeps the edges
    // hard.
    painter.drawPixmap(rect(), pixmap_);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, QPoint at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(at);
    return label;
}

void paintLabel(QLabel* label, std::uint32_t background, std::uint32_t text) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(background));
    p.setColor(QPalette::WindowText, QColor::fromRgb(text));
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

void showMessage(Game& game, const QString& text) {
    auto* box = new QMessageBox(game.shell);
    box->setObjectName(QStringLiteral("message"));
    // open() returns at once, so the box has to delete itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(game.shell->windowTitle());
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}

}  // namespace pekorina::ui::career
