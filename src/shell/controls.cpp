#include "shell/controls.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace pekorina::ui {

QMessageBox* showMessage(QWidget* parent, const QString& text, std::function<void()> afterOk) {
    QWidget* main = parent ? parent->window() : nullptr;
    auto* box = new QMessageBox(main);
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(main ? main->windowTitle() : QString());
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    if (afterOk) QObject::connect(box, &QMessageBox::finished, box, [afterOk] { afterOk(); });
    box->open();
    return box;
}

QMessageBox* askYesNo(QWidget* parent, const QString& text, std::function<void()> onYes) {
    QMessageBox* box = showMessage(parent, text);
    box->setObjectName(QStringLiteral("question"));
    box->setStandardButtons(QMessageBox::NoButton);
    QPushButton* yes = box->addButton(QString::fromUtf8(kYesCaption), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yes"));
    QPushButton* no = box->addButton(QString::fromUtf8(kNoCaption), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("no"));
    // A slip of the Enter key keeps the mouse.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [yes, onYes](QAbstractButton* b) {
        if (b == yes && onYes) onYes();
    });
    return box;
}

QMessageBox* showFileWritten(QWidget* parent, const QString& text, const QString& folder) {
    QMessageBox* box = showMessage(parent, text + QLatin1Char('\n') + folder);
    QPushButton* open =
        box->addButton(QString::fromUtf8(kOpenFolderCaption), QMessageBox::ActionRole);
    open->setObjectName(QStringLiteral("openFolder"));
    QObject::connect(open, &QPushButton::clicked,
                     [main = QPointer<QWidget>(parent ? parent->window() : nullptr), folder] {
                         openFolder(main, folder);
                     });
    return box;
}

void openFolder(QWidget* parent, const QString& folder) {
    QPointer<QWidget> to = parent;
    auto failed = [to, folder] {
        showMessage(to, QString::fromUtf8(kCannotOpenFolder) + QLatin1Char('\n') + folder);
    };
    // xdg-open finds the desktop's file manager; its exit status says whether it could.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        failed();
        return;
    }
    // No parent: the file manager it starts may outlive the game, and must not be killed with it.
    auto* run = new QProcess;
    run->setProgram(opener);
    run->setArguments({folder});
    run->setStandardInputFile(QProcess::nullDevice());
    run->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(run, &QProcess::finished, run,
                     [run, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) failed();
                         run->deleteLater();
                     });
    QObject::connect(run, &QProcess::errorOccurred, run, [run, failed](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        failed();
        run->deleteLater();
    });
    run->start();
}

QMessageBox* tellFileWritten(QWidget* parent, const FileResult& result, const std::string& appDir) {
    const QString message = QString::fromStdString(result.message);
    if (!result.ok()) return showMessage(parent, message);
    return showFileWritten(parent, message,
                           QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(appDir))));
}

QSize clientSize(Win id) {
    const WindowInfo& info = windowInfo(id);
    // The frame takes 4 pixels at the sides and bottom and 24 for the caption.
    return {info.width - 8, info.height - 28};
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& at) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(at);
    button->setAutoDefault(false);
    return button;
}

QLabel* newLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(parent);
    // Before any text: rich text would be parsed, and its images loaded, as soon as it is set.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, QPoint at) {
    QLabel* label = newLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(at);
    return label;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QFont& font, const QRect& at) {
    QLabel* label = newLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(at);
    return label;
}

void paintLabel(QLabel* label, std::uint32_t background, std::uint32_t text) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(background));
    p.setColor(QPalette::WindowText, QColor::fromRgb(text));
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

PixelImage::PixelImage(const QString& resource, QWidget* parent)
    : QWidget(parent), pixmap_(resource) {}

void PixelImage::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) return;
    QPainter painter(this);
    // No smoothing: the painter's default keeps pixel art crisp at any display scale.
    painter.drawPixmap(rect(), pixmap_);
}

RunningMouse::RunningMouse(QWidget* parent, QPoint at)
    : QWidget(parent),
      frames_{QPixmap(QStringLiteral(":/pictures/mouse0.png")),
              QPixmap(QStringLiteral(":/pictures/mouse1.png"))},
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("imgTYU"));
    setGeometry(QRect(at, QSize(32, 32)));
    // The square paints its own background, so a tick never repaints the window beneath (its
    // frame lays out the caption at every paint). One picture whose frame changes, rather than
    // two shown and hidden in turn: every show or hide also asks the X server where the pointer
    // is and has the window's frame recompute its layout.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_->setObjectName(QStringLiteral("timANIME"));
    connect(timer_, &QTimer::timeout, this, [this] {
        frame_ = 1 - frame_;
        // Painted at once: at 60 ticks a second a posted update would wake the event loop a
        // second time for every frame.
        repaint();
    });
}

void RunningMouse::run(int intervalMs) {
    interval_ = intervalMs;
    timer_->start(intervalMs);
}

void RunningMouse::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawPixmap(rect(), frames_[static_cast<std::size_t>(frame_)]);
}

void RunningMouse::showEvent(QShowEvent*) {
    if (interval_ > 0 && !timer_->isActive()) timer_->start(interval_);
}

void RunningMouse::hideEvent(QHideEvent*) {
    timer_->stop();
}

void setUpList(QTableView* view, std::initializer_list<int> widths) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Fixed row heights: nothing is measured row by row, however long the list.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(18);
    int c = 0;
    for (int w : widths) view->setColumnWidth(c++, w);
}

}  // namespace pekorina::ui
