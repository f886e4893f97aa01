#pragma once
// Small pieces every window uses: the message box, the pixel-art picture, sizes, labels.

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "files/safeFile.h"
#include "shell/Windows.h"

namespace pekorina::ui {

// The game's message box: the text, one OK button, the main window's caption. It opens without
// blocking (window-modal); afterOk runs once the player has dismissed it. The text is shown as
// the characters it is, never as markup: it may carry a folder's path.
QMessageBox* showMessage(QWidget* parent, const QString& text, std::function<void()> afterOk = {});

// The game's question: the text, はい and いいえ, the main window's caption, without blocking.
// onYes runs once the player has chosen はい; いいえ (or closing the box) does nothing.
QMessageBox* askYesNo(QWidget* parent, const QString& text, std::function<void()> onYes);
inline constexpr const char* kYesCaption = "はい";
inline constexpr const char* kNoCaption = "いいえ";

// The box that confirms a file written: the message, on a second line the folder it went into,
// and beside OK a button that opens that folder in the desktop's file manager.
QMessageBox* showFileWritten(QWidget* parent, const QString& text, const QString& folder);
inline constexpr const char* kOpenFolderCaption = "フォルダを開く";

// Opens the folder in the desktop's file manager (xdg-open), without waiting. When there is none,
// or it fails, the game's message box says so over parent, with the folder's path.
void openFolder(QWidget* parent, const QString& folder);
inline constexpr const char* kCannotOpenFolder = "フォルダを開けませんでした。";

// What a file write tells the player: its failure in the game's message box, or the written-file
// box naming the game's folder (appDir), where every file the game writes goes. An installed
// game keeps it hidden in the player's home, where nobody would find the file unaided.
QMessageBox* tellFileWritten(QWidget* parent, const FileResult& result, const std::string& appDir);

// The client area of a child window, from its outer size in the window table.
QSize clientSize(Win id);

// A command button at a fixed place.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& at);

// A list of rows as the game's windows show them: lines of one fixed height without numbers,
// nothing to edit or wrap, and the first columns as wide as given. Selection stays the caller's.
void setUpList(QTableView* view, std::initializer_list<int> widths = {});

// Every label of the game is made here. Its text is plain, never markup: labels show names from
// other players' files and the player's own, and markup there could load any local file.
QLabel* newLabel(QWidget* parent, const QString& text = {});

// A label at a fixed place in the given font: sized to its text, or the given rectangle.
QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, QPoint at);
QLabel* makeLabel(QWidget* parent, const QString& name, const QFont& font, const QRect& at);

// Paints a label's background and text with colours given as 0xRRGGBB.
void paintLabel(QLabel* label, std::uint32_t background, std::uint32_t text);

// A picture drawn pixel for pixel: scaled only by whole pixels, never smoothed.
class PixelImage : public QWidget {
  public:
    PixelImage(const QString& resource, QWidget* parent);
    const QPixmap& pixmap() const { return pixmap_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap pixmap_;
};

// The running mouse of the week and naming windows: the two 32 × 32 frames imgTYU(0) and
// imgTYU(1) on one spot, taking turns at every tick of the timer "timANIME". A tick repaints only
// this square, over the window's plain background, so nothing else in the window is touched;
// while the window is off screen (minimised) the timer rests.
class RunningMouse : public QWidget {
    Q_OBJECT
  public:
    RunningMouse(QWidget* parent, QPoint at);
    // 0 while imgTYU(0) shows, 1 while imgTYU(1) does; 0 when the window opens.
    int frame() const { return frame_; }
    // Ticks at this interval from now on.
    void run(int intervalMs);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    std::array<QPixmap, 2> frames_;
    int frame_ = 0;
    int interval_ = 0;  // none until run
    QTimer* timer_;
};

}  // namespace pekorina::ui
