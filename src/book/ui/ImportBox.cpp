// The import box: what arrived, read and checked against the stud book, before anything is kept.

#include "book/ui/ImportBox.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "book/view.h"
#include "files/code.h"
#include "flow/menuActs.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

// Shows a batch of arriving mice in a modal box and puts the new ones into the book on request.
// Files and pasted codes are both turned into arrivals and meet in the openImportBox that takes a
// vector. The box keeps that list: fill has it checked against the book, draws a row for each
// arrival and sets the buttons, and admit hands a copy to admitArrivals and reports who was added.
// The enum is the column order, with Columns as the count; the abilities must stay side by side,
// because fill counts up from TopSpeed.
enum Column { Source, Name, TopSpeed, Stamina, Acceleration, Spurt, State, Columns };

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString sourceText(const Arrival& a) {
    if (a.fromCode) return QStringLiteral("コード");
    // The path was stored in the file system's encoding, so it is decoded before its last part is
    // taken for display.
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(a.source))).fileName();
}

// Why an arrival is not taken, or "" for a new mouse.
QString stateText(const Arrival& a) {
    // The order decides which reason is shown. A refusal comes first, as no mouse was read to
    // compare; a mouse both in the book and repeated is reported as in the book.
    if (!a.read.ok()) {
        // A code's reason stands alone, while a file's is put in brackets after the general
        // broken-file message.
        if (a.fromCode) return qs(a.read.message);
        return QStringLiteral("%1（%2）")
            .arg(QString::fromUtf8(kBrokenFileMessage), qs(a.read.message));
    }
    if (a.inBook) return QString::fromUtf8(kAlreadyInBookMessage);
    if (a.repeated) return QString::fromUtf8(kSameAsAboveMessage);
    return {};
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    // The columns are narrow, so the tooltip repeats the text in full.
    item->setToolTip(text);
    return item;
}

}  // namespace

bool isRegistrationFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".prv"), Qt::CaseInsensitive);
}

ImportBox::ImportBox(Game& game, std::vector<Arrival> arrivals)
    : QDialog(game.shell), game_(game), arrivals_(std::move(arrivals)) {
    setObjectName(QStringLiteral("dlgIMPORT"));
    setWindowTitle(QStringLiteral("チュウを名鑑に入れる"));
    // Closing deletes the box, so the pointers returned by the functions that open it are good
    // only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFont(gothicFont());
    resize(640, 260);

    auto* layout = new QVBoxLayout(this);
    summary_ = newLabel(this);
    summary_->setObjectName(QStringLiteral("lblKAZU"));
    summary_->setFont(gothicFont(10, true));
    layout->addWidget(summary_);

    table_ = new QTableWidget(0, Columns, this);
    table_->setObjectName(QStringLiteral("lstTYU"));
    table_->setHorizontalHeaderLabels({QStringLiteral("ファイル"), QStringLiteral("名前"),
                                       QStringLiteral("スピード"), QStringLiteral("スタミナ"),
                                       QStringLiteral("加速"), QStringLiteral("末脚"),
                                       QStringLiteral("")});
    setUpList(table_, {104, 96, 56, 56, 48, 48});
    // There is nothing to pick here: the button offers the whole batch, not chosen rows.
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    in_ = new QPushButton(QStringLiteral("名鑑に入れる"), this);
    in_->setObjectName(QStringLiteral("comIN"));
    auto* cancel = new QPushButton(QStringLiteral("やめる"), this);
    cancel->setObjectName(QStringLiteral("comCANCEL"));
    buttons->addWidget(in_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(in_, &QPushButton::clicked, this, [this] { admit(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Must come last, since it uses the table, the summary and both buttons.
    fill();
}

void ImportBox::fill() {
    // Sets the marks that isNew and stateText read below, so it has to run before any row is
    // drawn.
    game_.bookView().checkArrivals(arrivals_);
    table_->setRowCount(static_cast<int>(arrivals_.size()));
    // New mice are counted among the read ones too. Five arrivals with one refused and one already
    // in the book give read 4, fresh 3, refused 1.
    int read = 0, fresh = 0, refused = 0;
    for (int r = 0; r < static_cast<int>(arrivals_.size()); ++r) {
        const Arrival& a = arrivals_[static_cast<std::size_t>(r)];
        table_->setItem(r, Source, cell(sourceText(a)));
        const QString state = stateText(a);
        if (!a.read.ok()) {
            // The reason takes the whole width the mouse would have had.
            ++refused;
            table_->setItem(r, State, cell({}));
            // From Name to the end is 7 - 1 = 6 columns, so the span covers the State cell as
            // well.
            table_->setSpan(r, Name, 1, Columns - Name);
            table_->setItem(r, Name, cell(state));
            table_->item(r, Name)->setForeground(QColor(0xC0, 0x00, 0x00));
            continue;
        }
        ++read;
        if (a.isNew()) ++fresh;
        table_->setItem(r, Name, cell(qs(a.mouse.name)));
        // Ability k goes to column TopSpeed + k, from 2 up to 5. The order of kAbilityFields
        // therefore has to match the enum.
        for (int k = 0; k < kAbilityCount; ++k)
            table_->setItem(
                r, TopSpeed + k,
                cell(QString::number(
                         a.mouse.abilities.*kAbilityFields[static_cast<std::size_t>(k)].value, 'f',
                         1),
                     Qt::AlignRight));
        table_->setItem(r, State, cell(state));
        if (!a.isNew()) table_->item(r, State)->setForeground(QColor(0x60, 0x60, 0x60));
    }
    QString text = QStringLiteral("読めたチュウ %1匹（新しいチュウ %2匹）").arg(read).arg(fresh);
    if (refused > 0) text += QStringLiteral("　読めなかったもの %1").arg(refused);
    summary_->setText(text);
    // Taking in needs at least one new mouse and an open book. The default button follows the
    // count of new mice, so with none of them Enter cancels.
    in_->setEnabled(fresh > 0 && game_.book);
    (fresh > 0 ? in_ : findChild<QPushButton*>(QStringLiteral("comCANCEL")))->setDefault(true);
}

void ImportBox::admit() {
    // accept() below closes the box, which is deleted on closing. What is needed afterwards is
    // therefore held in locals: the game, and a copy of the arrivals that admitArrivals can mark.
    Game& game = game_;
    std::vector<Arrival> arrivals = arrivals_;
    // With no book the list of ids is simply empty and ends in the same message as a failed write.
    const std::vector<std::int64_t> added =
        game.book ? admitArrivals(*game.book, arrivals) : std::vector<std::int64_t>();
    accept();
    if (added.empty()) {
        showMessage(game.shell, QStringLiteral("名鑑に書き込めませんでした"));
        return;
    }
    // The list shows the book as it is now, and the player hears whom it gained.
    game.menu().showStudBook();
    // Names are found through inBook, which admitArrivals must have set to the new ids. If
    // arrivals 1 and 3 became 41 and 42 and arrival 2 was already mouse 7, only 1 and 3 are named.
    QStringList names;
    for (const Arrival& a : arrivals)
        for (std::int64_t id : added)
            if (a.inBook == id) names << qs(a.mouse.name);
    showMessage(game.shell, QStringLiteral("%1匹を名鑑に入れました\n%2")
                                .arg(added.size())
                                .arg(names.join(QStringLiteral("、"))));
}

ImportBox* openImportBox(Game& game, std::vector<Arrival> arrivals) {
    game.menu().showStudBook();
    auto* box = new ImportBox(game, std::move(arrivals));
    // open() returns at once, unlike exec(), so the caller receives the box while it is still on
    // screen.
    box->open();
    return box;
}

ImportBox* openImportBox(Game& game, const QStringList& files) {
    std::vector<Arrival> arrivals;
    // Paths become bytes in the file system's encoding here, which sourceText reverses for
    // display.
    for (const QString& f : files)
        arrivals.push_back(arrivalFromFile(QFile::encodeName(f).toStdString()));
    return openImportBox(game, std::move(arrivals));
}

QDialog* askForCodes(Game& game) {
    auto* box = new QDialog(game.shell);
    box->setObjectName(QStringLiteral("dlgCODE"));
    box->setWindowTitle(QStringLiteral("コードから読む"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setFont(gothicFont());
    box->resize(460, 100);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(newLabel(box, QStringLiteral("チュウのコードを貼り付けてください")));
    auto* text = new QLineEdit(box);
    text->setObjectName(QStringLiteral("txtCODE"));
    const QString clip = QGuiApplication::clipboard()->text();
    // Other clipboard text is ignored and the field stays empty. Trimming drops a line break
    // copied along with the code.
    if (looksLikeCode(clip.toStdString())) text->setText(clip.trimmed());
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* read = new QPushButton(QStringLiteral("読む"), box);
    read->setObjectName(QStringLiteral("comOK"));
    read->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("やめる"), box);
    cancel->setObjectName(QStringLiteral("comCANCEL"));
    buttons->addWidget(read);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, box, &QDialog::reject);
    // The box is the context object, so the connection, with its pointers to box and text, ends
    // when the box is deleted.
    QObject::connect(read, &QPushButton::clicked, box, [&game, box, text] {
        std::vector<Arrival> arrivals;
        // Several codes pasted at once, one a line or separated by blanks.
        for (const QString& code :
             text->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            arrivals.push_back(arrivalFromCode(code.toStdString()));
        // With only blanks in the field the box stays open for another try.
        if (arrivals.empty()) return;
        // This box closes before the next one opens, so the two are not stacked. The arrivals are
        // local and outlive it.
        box->accept();
        openImportBox(game, std::move(arrivals));
    });
    box->open();
    return box;
}

}  // namespace pekorina::ui
