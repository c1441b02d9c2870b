#include "Dialogs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include "SvgArt.h"

namespace tesmira {
namespace {

QString IconResource(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QStringLiteral(":/dialogs/information.svg");
        case MessageIcon::Exclamation:
            return QStringLiteral(":/dialogs/exclamation.svg");
        case MessageIcon::Question:
            return QStringLiteral(":/dialogs/question.svg");
    }
    return {};
}

// A box with our own picture for its icon, at the size the style gives icons and the pixel ratio
// of the screen it opens on.
void ShowIcon(QMessageBox& box, MessageIcon icon) {
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(MessageIconPicture(icon, side, box.devicePixelRatioF()));
}

// A message box sizes itself to its text and leaves the title only a little room, so a short
// message under a title such as "Dominó" had its title cut down to "D…" by the frame's own icon
// and buttons. A row of that width under the box's contents keeps it at least TitleRoom wide: the
// box works its size out again from its contents whenever its layout changes.
void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int room = TitleRoom(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

QPixmap MessageIconPicture(MessageIcon icon, int logicalSide, qreal devicePixelRatio) {
    return RenderPicture(ReadResource(IconResource(icon)), QSize(logicalSide, logicalSide),
                         devicePixelRatio);
}

int TitleRoom(const QString& title) {
    // The title is written in the desktop's title font, often bold; beside it the frame puts
    // the window's icon and up to three buttons, each about as wide as the title bar is high,
    // and some desktops centre the title, so the room is kept on both sides.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int control = 2 * metrics.height();
    return metrics.horizontalAdvance(title) + 2 * (2 * control + metrics.averageCharWidth());
}

void MessageBoxDialogs::Tell(QWidget* parent, const QString& text, MessageIcon icon,
                             const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    ShowIcon(box, icon);
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    MakeRoomForTitle(box);
    box.exec();
}

bool MessageBoxDialogs::Ask(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    ShowIcon(box, MessageIcon::Question);
    QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    MakeRoomForTitle(box);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace tesmira
